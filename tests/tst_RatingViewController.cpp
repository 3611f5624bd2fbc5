// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnContrast.h"

#include "Platform/UserDefaults.h"
#include "Rating/RatingViewController.h"
#include "Resources/Resources.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

class tst_RatingViewController : public QObject
{
    Q_OBJECT

    QList<QUrl> m_opened;

public Q_SLOTS:
    // Slot for the https URL handler registered in theAnswerReachesThePrompt: QDesktopServices
    // calls it by name, so it must stay a public slot, and each URL the prompt asks to open is
    // appended to m_opened in order instead of reaching a browser.
    void open(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole run, before any card is created, so every test sees the
        // same captions.
        Resources::installTranslations(*qApp);
        // A fixed style makes the drawing the same whatever the host's default style is, so the
        // pixel checks below do not depend on the desktop.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }

    void aWhiteCardWithItsTexts()
    {
        auto card = std::make_unique<RatingViewController>();
        QVERIFY(card);
        QCOMPARE(card->lblTitle()->text(), "Do you like Linkpace?");
        QCOMPARE(card->btnRating()->text(), "Yes, rate it");
        QCOMPARE(card->btnFeedback()->text(), "Feedback");
        QVERIFY(card->btnClose());

        // Sized to its hint so the image below covers exactly the card, though the card is never
        // shown here.
        card->resize(card->sizeHint());
        QImage picture(card->size(), QImage::Format_ARGB32);
        // Every pixel the card leaves unpainted keeps alpha 0, which the corner checks depend on.
        picture.fill(Qt::transparent);
        card->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags()); // the card alone
        // Two pixels down at mid-width lies inside the card, clear of the rounded corners.
        QCOMPARE(picture.pixelColor(card->width() / 2, 2), QColor(Qt::white));
        // Rounded corners: what lies beneath shows there.
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
        // The opposite corner is checked as well, so both ends of the rounding are covered.
        QCOMPARE(picture.pixelColor(card->width() - 1, card->height() - 1).alpha(), 0);
    }

    // On a light desktop or a dark one the card stays white, and its title, its buttons'
    // captions and its close mark read at 4.5:1 at least, as drawn.
    void everyMarkReads_data() { DrawnContrast::lightAndDarkPaletteRows(); }

    void everyMarkReads()
    {
        QFETCH(QPalette, palette);
        // The palette is application-wide, so it is saved and put back right after the grab;
        // otherwise later tests would run under this row's palette.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        QWidget window;
        auto *card = new RatingViewController(&window);
        window.show();
        // Grabbing only once the window is exposed makes the image hold what was actually drawn
        // with the row's palette.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = card->grab().toImage();
        QApplication::setPalette(before);

        QCOMPARE(picture.pixelColor(card->width() / 2, 2), QColor(Qt::white));
        const QList<QWidget *> marks {card->lblTitle(), card->btnFeedback(), card->btnRating(),
                                      card->btnClose()};
        for (QWidget *mark : marks) {
            // Inside its edges: a button's caption reads on the button's face.
            const double contrast =
                DrawnContrast::inkContrast(picture, mark->geometry().adjusted(4, 4, -4, -4));
            // On failure the message names the widget by objectName and gives the ratio found, so
            // the failing row shows which mark fell short.
            QVERIFY2(contrast >= 4.5,
                     qPrintable(mark->objectName() + ": " + QString::number(contrast)));
        }
    }

    void buttonsAnswerAndPutTheCardAway_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<RatingResponse>>("answers");
        // Each row names a button by the objectName that findChild looks up below; the close
        // button expects no answer at all.
        QTest::newRow("like") << "btnRating" << QList<RatingResponse> {RatingResponse::like};
        QTest::newRow("feedback") << "btnFeedback"
                                  << QList<RatingResponse> {RatingResponse::dislike};
        QTest::newRow("close") << "btnClose" << QList<RatingResponse>();
    }

    void buttonsAnswerAndPutTheCardAway()
    {
        QFETCH(QString, button);
        QFETCH(QList<RatingResponse>, answers);
        QWidget window;
        auto *card = new RatingViewController(&window);
        QList<RatingResponse> heard;
        // The callback captures card by reference; the check inside it fails if the card is
        // already hidden when the answer arrives.
        card->onClickAction = [&](RatingResponse response) {
            QVERIFY(card->isVisible()); // answered before it goes
            heard.append(response);
        };
        window.show();
        QVERIFY(card->isVisible());
        // A real press and release, so the click passes through the button's own mouse handling.
        QTest::mouseClick(card->findChild<QAbstractButton *>(button), Qt::LeftButton);
        QCOMPARE(heard, answers);
        QVERIFY(!card->isVisible());
        // Hidden, not deleted or reparented: the same card stays in the window.
        QCOMPARE(card->parentWidget(), &window); // kept for the next prompt
    }

    void theAnswerReachesThePrompt()
    {
        // Routes every https URL to this object's open slot for the rest of the test.
        QDesktopServices::setUrlHandler("https", this, "open");
        QTemporaryDir dir;
        // A fresh temporary directory, so the store starts without an alreadyRated key from an
        // earlier run.
        UserDefaults defaults(dir.filePath("Linkpace.ini"));
        defaults.set("Endpoints/storeReviewUrl", "https://127.0.0.1/review");
        RatingPrompt prompt(defaults);
        auto card = std::make_unique<RatingViewController>();
        card->onClickAction = [&](RatingResponse response) {
            prompt.handleRatingResponse(response);
        };
        // click() needs no shown window; the answer goes through onClickAction to the prompt.
        card->btnRating()->click();
        QCOMPARE(m_opened, QList<QUrl> {QUrl("https://127.0.0.1/review")});
        QVERIFY(defaults.boolForKey("alreadyRated"));
        // Unset so the handler does not outlive this test object.
        QDesktopServices::unsetUrlHandler("https");
    }
};

QTEST_MAIN(tst_RatingViewController)
#include "tst_RatingViewController.moc"
