#include "Promotion/referiOSViewController.h"
#include "Resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Linkpace;

class tst_referiOSViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Resources::installTranslations(*qApp); }

    void theDisplayNameAndTheTipKeptAcrossReopening()
    {
        QGuiApplication::setApplicationDisplayName("Linkpace Beta");
        referiOSViewController controller;
        QVERIFY(!controller.isViewLoaded());
        QWidget host;
        host.resize(600, 400);
        host.show();
        controller.showCentredIn(&host);
        QWidget *view = controller.view();
        QVERIFY(view && view->isVisible());
        QCOMPARE(controller.iOSName()->text(), "Linkpace Beta");
        QCOMPARE(controller.iOSName()->textFormat(), Qt::PlainText);
        QCOMPARE(controller.scanTips()->text(),
                 "Scan the code with your phone's camera to get Linkpace for iPhone.");
        QVERIFY(!view->findChild<QLabel *>("qrImage")->pixmap().isNull());

        const QImage shot = host.grab().toImage();
        shot.save(QCoreApplication::applicationDirPath() + "/tst_referiOSViewController.png");
        QCOMPARE(shot.pixelColor(view->geometry().center().x(), view->geometry().top() + 3),
                 QColor(Qt::white));

        view->findChild<QAbstractButton *>("closeButton")->click();
        QVERIFY(!view->isVisible());
        QGuiApplication::setApplicationDisplayName("Another name");
        controller.showCentredIn(&host);
        QCOMPARE(controller.view(), view);
        QVERIFY(view->isVisible());
        QCOMPARE(controller.iOSName()->text(), "Linkpace Beta");
    }

    void centredAndGoneOnAClickOutside()
    {
        QWidget host;
        host.resize(600, 400);
        auto *button = new QPushButton("elsewhere", &host);
        button->move(5, 5);
        host.show();
        referiOSViewController controller;
        controller.showCentredIn(&host);
        QWidget *view = controller.view();
        QCOMPARE(view->parentWidget(), &host);
        QCOMPARE(view->geometry().center(), host.rect().center());
        host.resize(800, 500);
        QCOMPARE(view->geometry().center(), host.rect().center());

        QTest::mouseClick(&host, Qt::LeftButton, {}, view->geometry().center());
        QTest::mouseClick(controller.scanTips(), Qt::LeftButton);
        QVERIFY(view->isVisible()); // inside
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(view->isVisible()); // a control takes its own clicks
        QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(790, 490));
        QVERIFY(!view->isVisible());
        QCOMPARE(view->parentWidget(), &host); // kept for the next time
    }
};

QTEST_MAIN(tst_referiOSViewController)
#include "tst_referiOSViewController.moc"
