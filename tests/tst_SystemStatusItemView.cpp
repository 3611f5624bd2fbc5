// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/OutsideText.h"
#include "Tray/SystemStatusItemView.h"

#include <QLabel>
#include <QTest>

using namespace Linkpace;

// Qt Test class that drives a SystemStatusItemView through its asynchronous label update and
// checks the size it reports and the pixmaps it renders.
class tst_SystemStatusItemView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The callback must still be unset right after update returns, so update is known not to run
    // it synchronously; QTRY_VERIFY then spins the event loop until it runs, and by then all three
    // labels hold their texts.
    void textsArriveOnTheMainQueue()
    {
        auto view = std::make_unique<SystemStatusItemView>();
        QVERIFY(view);
        bool completed = false;
        view->update("<b>café</b>", "1.5 MB/s", "12 KB/s", [&] {
            completed = true;
            QCOMPARE(view->ssidLabel()->text(), displayText("<b>café</b>"));
        });
        QVERIFY(!completed);
        QTRY_VERIFY(completed);
        QCOMPARE(view->uploadLabel()->text(), "1.5 MB/s");
        QCOMPARE(view->downloadLabel()->text(), "12 KB/s");
        QCOMPARE(view->ssidLabel()->textFormat(), Qt::PlainText); // a name is never markup
    }

    // The expected width is the name label's size hint plus a fixed allowance: 23 for the name
    // alone, 85 whenever the rates are shown. For example, "both" with a hint of 110 gives 195 by
    // 20.
    void widthFollowsWhatIsShown_data()
    {
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("rates");
        QTest::addColumn<int>("allowance");
        QTest::newRow("name only") << true << false << 23;
        QTest::newRow("rates only") << false << true << 85;
        QTest::newRow("both") << true << true << 85;
    }

    void widthFollowsWhatIsShown()
    {
        QFETCH(bool, name);
        QFETCH(bool, rates);
        QFETCH(int, allowance);
        auto view = std::make_unique<SystemStatusItemView>();
        view->ssidLabel()->setText("Home Network 5G");
        view->ssidLabel()->setHidden(!name);
        view->detailsStack()->setHidden(!rates);
        const int nameWidth = name ? view->ssidLabel()->sizeHint().width() : 0;
        QCOMPARE(view->preferredSize(), QSize(nameWidth + allowance, 20));
        // The rates' allowance does not depend on their texts.
        view->uploadLabel()->setText("1,023.99 GB/s");
        QCOMPARE(view->preferredSize(), QSize(nameWidth + allowance, 20));

        // A length of 0 renders at the preferred size. At scale 2.0 the pixmap has twice the
        // pixels but the same device-independent size, while a given length of 140 is kept as is.
        const QPixmap picture = view->render(0, 2.0);
        QCOMPARE(picture.deviceIndependentSize().toSize(), view->preferredSize());
        QCOMPARE(picture.size(), view->preferredSize() * 2);
        QCOMPARE(view->render(140, 1.0).size(), QSize(140, 20)); // an item keeps its length
    }
};

QTEST_MAIN(tst_SystemStatusItemView)
#include "tst_SystemStatusItemView.moc"
