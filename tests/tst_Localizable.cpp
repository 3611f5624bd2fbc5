// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/LocalizedText.h"
#include "Resources/Resources.h"
#include "ui_CompiledCaptions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Linkpace;

class tst_Localizable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Translations are installed once before any test runs, so every lookup below resolves against
    // them rather than against bare keys.
    void initTestCase() { Resources::installTranslations(*qApp); }

    void textsFallBackToTheKey_data()
    {
        // The key column is optional so that an absent key can be told apart from an empty one;
        // both rows expect empty text.
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("translated") << std::optional<QString>("Main.Title") << "Linkpace";
        QTest::newRow("unknown key shows the key")
            << std::optional<QString>("Nothing.Translates.This") << "Nothing.Translates.This";
        QTest::newRow("empty key") << std::optional<QString>("") << "";
        QTest::newRow("absent key") << std::optional<QString>() << "";
    }

    void textsFallBackToTheKey()
    {
        QFETCH(std::optional<QString>, key);
        QFETCH(QString, text);
        // The result is whatever Localizable::text returns, either the translation of the key or
        // the key itself, with an absent key giving empty text.
        QCOMPARE(Localizable::text(key), text);
    }

    // A compiled form looks its captions up by their ids; an id without a translation shows
    // itself.
    void compiledFormsShowTranslatedCaptions()
    {
        QMainWindow window;
        Ui::CompiledCaptions form;
        // setupUi assigns every caption on the window and its children, so all the checks below
        // read text that went through the lookup.
        form.setupUi(&window);
        QCOMPARE(window.windowTitle(), "Linkpace");
        QCOMPARE(form.titleLabel->text(), "Good");
        // An empty text stays empty even though the same field's placeholder is still looked up.
        QCOMPARE(form.searchField->text(), "");
        QCOMPARE(form.searchField->placeholderText(), "Weak");
        QCOMPARE(form.scanButton->text(), "WifiScan.Button.Missing");
        // The first tab's caption is expected unchanged, while the second tab's is translated.
        QCOMPARE(form.tabs->tabText(0), "first");
        QCOMPARE(form.tabs->tabText(1), "Bad");
        QCOMPARE(form.settingsMenu->title(), "Fair");
        QCOMPARE(form.quitAction->text(), "Strong");
    }
};

QTEST_MAIN(tst_Localizable)
#include "tst_Localizable.moc"
