// SPDX-License-Identifier: GPL-3.0-or-later
#include "Widgets/CustomXibView.h"
#include "Widgets/LayoutLoader.h"
#include "Widgets/Localizable.h"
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

class PinnedView : public QWidget, public CustomXibView<PinnedView>
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // What the view's outlet showed each time it woke.
    QStringList wokeWith;
    void awakeFromNib()
    {
        const auto *title = findChild<QLabel *>("titleLabel");
        wokeWith.append(title ? title->text() : QStringLiteral("no outlet"));
    }
};

class WrongRootView : public QWidget, public CustomXibView<WrongRootView>
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class MissingView : public QWidget, public CustomXibView<MissingView>
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class tst_Localizable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Resources::installTranslations(*qApp); }

    void textsFallBackToTheKey_data()
    {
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
        QCOMPARE(Localizable::text(key), text);
    }

    void assigningAnAbsentKeyEmptiesTheCaption()
    {
        QLabel label("old");
        Localizable::setLocKey(&label, std::nullopt);
        QCOMPARE(label.text(), "");
        QVERIFY(!label.property(Localizable::kLocKey).isValid());
    }

    // Every kind of control takes its caption from the layout, and no key stays behind.
    void layoutsApplyTheirCaptions()
    {
        std::unique_ptr<QWidget> form(LayoutLoader().load("LocalizedForm"));
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), "Linkpace");
        QCOMPARE(form->findChild<QLabel *>("titleLabel")->text(), "Good");
        auto *search = form->findChild<QLineEdit *>("searchField");
        QCOMPARE(search->text(), "");
        QCOMPARE(search->placeholderText(), "Weak");
        QCOMPARE(form->findChild<QPushButton *>("scanButton")->text(), "WifiScan.Button.Missing");
        auto *tabs = form->findChild<QTabWidget *>("tabs");
        QCOMPARE(tabs->tabText(0), "first");
        QCOMPARE(tabs->tabText(1), "Bad");
        QCOMPARE(form->findChild<QMenu *>("settingsMenu")->title(), "Fair");
        QCOMPARE(form->findChild<QAction *>("quitAction")->text(), "Strong");

        QList<QObject *> all = form->findChildren<QObject *>();
        all.append(form.get());
        for (QObject *object : all) {
            QVERIFY2(!object->property(Localizable::kLocKey).isValid(),
                     qPrintable(object->objectName()));
            QVERIFY(!object->property(Localizable::kPlaceholderLocKey).isValid());
        }
    }

    // A compiled form looks its captions up by their ids; an id without a translation shows
    // itself.
    void compiledFormsShowTranslatedCaptions()
    {
        QMainWindow window;
        Ui::CompiledCaptions form;
        form.setupUi(&window);
        QCOMPARE(window.windowTitle(), "Linkpace");
        QCOMPARE(form.titleLabel->text(), "Good");
        QCOMPARE(form.searchField->text(), "");
        QCOMPARE(form.searchField->placeholderText(), "Weak");
        QCOMPARE(form.scanButton->text(), "WifiScan.Button.Missing");
        QCOMPARE(form.tabs->tabText(0), "first");
        QCOMPARE(form.tabs->tabText(1), "Bad");
        QCOMPARE(form.settingsMenu->title(), "Fair");
        QCOMPARE(form.quitAction->text(), "Strong");
    }

    void missingLayoutLoadsNothing() { QCOMPARE(LayoutLoader().load("NoSuchLayout"), nullptr); }

    void viewsComeFromTheirOwnLayout()
    {
        std::unique_ptr<PinnedView> view(PinnedView::loadFromNib());
        QVERIFY(view);
        QCOMPARE(view->objectName(), "PinnedView");
        QCOMPARE(view->findChild<QLabel *>("titleLabel")->text(), "Excellent");
        // Woken once, with its outlets in place and their captions applied.
        QCOMPARE(view->wokeWith, QStringList {"Excellent"});
        QVERIFY(PinnedView().wokeWith.isEmpty()); // made in code: no layout, no waking

        QCOMPARE(WrongRootView::loadFromNib(), nullptr); // root of another class
        QCOMPARE(MissingView::loadFromNib(), nullptr);
    }

    void pinnedViewsFollowTheirParent()
    {
        QWidget parent;
        parent.resize(320, 200);
        auto *first = PinnedView::loadFromNib();
        first->addAndPinTo(&parent);
        auto *second = new PinnedView(&parent);
        second->pinToSuperview();
        PinnedView orphan;
        orphan.pinToSuperview(); // nothing to pin to
        QCOMPARE(orphan.parentWidget(), nullptr);

        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        parent.resize(500, 300);
        QTRY_COMPARE(first->geometry(), parent.rect());
        QTRY_COMPARE(second->geometry(), parent.rect());
        QVERIFY(first->isVisible());
    }
};

QTEST_MAIN(tst_Localizable)
#include "tst_Localizable.moc"
