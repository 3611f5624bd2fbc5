// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnContrast.h"

#include "Promotion/referiOSViewController.h"
#include "Resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace Linkpace;

class tst_referiOSViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Resources::installTranslations(*qApp);
        // A fixed style, so the pixels grabbed below come out the same whatever the desktop's
        // default style is.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }

    void theDisplayNameAndTheTipKeptAcrossReopening()
    {
        QGuiApplication::setApplicationDisplayName("Linkpace Beta");
        referiOSViewController controller;
        // Nothing is built until view() is first called.
        QVERIFY(!controller.isViewLoaded());
        QWidget host;
        host.resize(600, 400);
        QWidget *view = controller.view();
        // view() hands back a widget without a parent; the test gives it a host to be shown in.
        QVERIFY(view && !view->parentWidget());
        view->setParent(&host);
        view->resize(view->sizeHint());
        host.show();
        QVERIFY(view->isVisible());
        QCOMPARE(controller.iOSName()->text(), "Linkpace Beta");
        QCOMPARE(controller.iOSName()->textFormat(), Qt::PlainText);
        QCOMPARE(controller.scanTips()->text(),
                 "Scan the code with your phone's camera to get Linkpace for iPhone.");
        // The QR label must hold a pixmap once the view is shown.
        QVERIFY(!view->findChild<QLabel *>("qrImage")->pixmap().isNull());

        const QImage shot = host.grab().toImage();
        // Saved beside the test binary for a look by hand; nothing checks the file.
        shot.save(QCoreApplication::applicationDirPath() + "/tst_referiOSViewController.png");
        // Three pixels below the view's top edge, at its centre, the panel reads white.
        QCOMPARE(shot.pixelColor(view->geometry().center().x(), view->geometry().top() + 3),
                 QColor(Qt::white));

        view->findChild<QAbstractButton *>("closeButton")->click();
        QVERIFY(!view->isVisible());
        // The display name is taken when the view is built: after the close and a new application
        // name, view() returns the same widget and the label keeps the old name.
        QGuiApplication::setApplicationDisplayName("Another name");
        QCOMPARE(controller.view(), view);
        QCOMPARE(controller.iOSName()->text(), "Linkpace Beta");
    }

    // On a light desktop or a dark one the panel stays white, and its name, its tip and its
    // close mark read at 4.5:1 at least, as drawn.
    void everyMarkReads_data() { DrawnContrast::lightAndDarkPaletteRows(); }

    void everyMarkReads()
    {
        QFETCH(QPalette, palette);
        const QPalette before = QApplication::palette();
        // The palette is restored right after the grab, so later rows and tests start from the one
        // that was set before.
        QApplication::setPalette(palette);
        referiOSViewController controller;
        QWidget host;
        host.resize(600, 400);
        QWidget *view = controller.view();
        view->setParent(&host);
        view->resize(view->sizeHint());
        host.show();
        // Grabbing before the host is exposed could paint a window that is not yet laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage picture = view->grab().toImage();
        QApplication::setPalette(before);

        QCOMPARE(picture.pixelColor(view->width() / 2, 3), QColor(Qt::white));
        const QList<QWidget *> marks {controller.iOSName(), controller.scanTips(),
                                      view->findChild<QAbstractButton *>("closeButton")};
        for (QWidget *mark : marks) {
            // Inside its edges: a button's caption reads on the button's face.
            const double contrast =
                DrawnContrast::inkContrast(picture, mark->geometry().adjusted(4, 4, -4, -4));
            // A failure names the widget and its measured ratio, such as "closeButton: 3.2".
            QVERIFY2(contrast >= 4.5,
                     qPrintable(mark->objectName() + ": " + QString::number(contrast)));
        }
    }

    // The view may go with its host before the controller does.
    void theViewGoesWithItsHost()
    {
        referiOSViewController controller;
        {
            QWidget host;
            controller.view()->setParent(&host);
        }
        // The host's destruction deletes the view as its child, and the controller then no longer
        // counts its view as loaded.
        QVERIFY(!controller.isViewLoaded());
    }
};

// QTEST_MAIN, not the GUI-less form, because the test builds and grabs widgets.
QTEST_MAIN(tst_referiOSViewController)
#include "tst_referiOSViewController.moc"
