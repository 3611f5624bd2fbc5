// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/OutsideText.h"
#include "Widgets/OutsideTextButton.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace Linkpace;

class tst_OutsideTextButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A title with isolated outside text is as high as the bare title, whichever font draws it,
    // and the layout's minimum is that same height (the marks taken off once, not twice).
    void asHighAsTheBareTitle_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("default font") << QString();
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
        QTest::newRow("Noto Sans") << "Noto Sans";
    }
    void asHighAsTheBareTitle()
    {
        QFETCH(QString, family);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, before.pointSize()));
        const QString bare = QStringLiteral("Explore Wi-Fi: Home, Office");
        OutsideTextButton marked(QStringLiteral("Explore Wi-Fi: ") + displayText("Home")
                                 + QStringLiteral(", ") + displayText("Office"));
        QPushButton plain(bare);
        QCOMPARE(marked.sizeHint().height(), plain.sizeHint().height());
        QCOMPARE(marked.minimumSizeHint(), marked.sizeHint());
    }
};

QTEST_MAIN(tst_OutsideTextButton)
#include "tst_OutsideTextButton.moc"
