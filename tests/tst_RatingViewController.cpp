// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/UserDefaults.h"
#include "Rating/RatingViewController.h"
#include "Resources/Resources.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

class tst_RatingViewController : public QObject
{
    Q_OBJECT

    QList<QUrl> m_opened;

public Q_SLOTS:
    void open(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void initTestCase() { Resources::installTranslations(*qApp); }

    void aWhiteCardWithItsTexts()
    {
        auto card = std::make_unique<RatingViewController>();
        QVERIFY(card);
        QCOMPARE(card->lblTitle()->text(), "Do you like Linkpace?");
        QCOMPARE(card->btnRating()->text(), "Yes, rate it");
        QCOMPARE(card->btnFeedback()->text(), "Feedback");
        QVERIFY(card->btnClose());

        card->resize(card->sizeHint());
        QImage picture(card->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        card->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags()); // the card alone
        QCOMPARE(picture.pixelColor(card->width() / 2, 2), QColor(Qt::white));
        // Rounded corners: what lies beneath shows there.
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(picture.pixelColor(card->width() - 1, card->height() - 1).alpha(), 0);
    }

    void buttonsAnswerAndPutTheCardAway_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<RatingResponse>>("answers");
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
        card->onClickAction = [&](RatingResponse response) {
            QVERIFY(card->isVisible()); // answered before it goes
            heard.append(response);
        };
        window.show();
        QVERIFY(card->isVisible());
        QTest::mouseClick(card->findChild<QAbstractButton *>(button), Qt::LeftButton);
        QCOMPARE(heard, answers);
        QVERIFY(!card->isVisible());
        QCOMPARE(card->parentWidget(), &window); // kept for the next prompt
    }

    void theAnswerReachesThePrompt()
    {
        QDesktopServices::setUrlHandler("https", this, "open");
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("Linkpace.ini"));
        defaults.set("Endpoints/storeReviewUrl", "https://127.0.0.1/review");
        RatingPrompt prompt(defaults);
        auto card = std::make_unique<RatingViewController>();
        card->onClickAction = [&](RatingResponse response) {
            prompt.handleRatingResponse(response);
        };
        card->btnRating()->click();
        QCOMPARE(m_opened, QList<QUrl> {QUrl("https://127.0.0.1/review")});
        QVERIFY(defaults.boolForKey("alreadyRated"));
        QDesktopServices::unsetUrlHandler("https");
    }
};

QTEST_MAIN(tst_RatingViewController)
#include "tst_RatingViewController.moc"
