// SPDX-License-Identifier: GPL-3.0-or-later
#include "Widgets/CircleButton.h"
#include "Widgets/CircleView.h"
#include "Widgets/SpinningProgressDrawing.h"
#include "Widgets/SpinningProgressIndicator.h"
#include "ui_DrawingWidgetsForm.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Linkpace;
namespace Drawing = Linkpace::SpinningProgressDrawing;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const QColor kFore(200, 0, 0);

// Matches kFore (200, 0, 0) with room for blended pixels: red above 150, green below 60 and alpha
// above 200, so a transparent pixel fails on alpha.
bool isFore(const QColor &colour)
{
    return colour.red() > 150 && colour.green() < 60 && colour.alpha() > 200;
}

// The indicator, 100 × 100 in determinate mode, drawn on a transparent picture.
QImage renderPie(double value, double maxValue)
{
    // A stack widget that is never shown; it exists only to be rendered into the picture below.
    SpinningProgressIndicator indicator;
    indicator.resize(100, 100);
    indicator.setForeColor(kFore);
    indicator.setDeterminate(true);
    indicator.setMaxValue(maxValue);
    indicator.setDoubleValue(value);
    // The picture is filled transparent, so every pixel the indicator leaves alone keeps alpha 0,
    // which piesAsDrawn checks at (1, 1).
    QImage picture(indicator.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // A null region draws the whole widget, and empty flags leave out its window background, so
    // only the indicator's own painting reaches the picture.
    indicator.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

} // namespace

// Checks the geometry helpers in SpinningProgressDrawing against exact numbers, then renders real
// widgets and probes single pixels.
class tst_DrawingWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finsScaleWithTheSmallerSide_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QSizeF>("finSize");
        QTest::addColumn<QPointF>("position");
        // In every row the fin is sized from the smaller side, as 0.095 × 0.3 of it: 100 gives 9.5
        // × 30 and 40 gives 3.8 × 12. Its position is always the centre of the bounds.
        QTest::newRow("square") << QSizeF(100, 100) << QSizeF(9.5, 30) << QPointF(50, 50);
        QTest::newRow("wide") << QSizeF(300, 100) << QSizeF(9.5, 30) << QPointF(150, 50);
        QTest::newRow("tall") << QSizeF(40, 200) << QSizeF(3.8, 12) << QPointF(20, 100);
    }

    void finsScaleWithTheSmallerSide()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(QSizeF, finSize);
        QFETCH(QPointF, position);
        const auto fin = Drawing::fin(bounds);
        QCOMPARE(fin.size, finSize);
        QCOMPARE(fin.position, position);
        // The corner radius is half the fin's width, so its short ends are fully round.
        QCOMPARE(fin.cornerRadius, finSize.width() / 2);
        QCOMPARE(fin.anchorPoint, QPointF(0.5, -0.63));
        // It stands off the centre: its foot 0.63 fin heights above it, its tip 1.63.
        const QRectF rect = fin.rect();
        QCOMPARE(rect.center().x(), 0.0);
        QCOMPARE(rect.bottom(), -0.63 * finSize.height());
        QCOMPARE(rect.top(), -1.63 * finSize.height());
    }

    void pieScalesWithTheSmallerSide_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<qreal>("lineWidth");
        QTest::addColumn<qreal>("radius");
        // The radius is (smaller side − lineWidth) / 2.1: 98 / 2.1 ≈ 46.7 for a smaller side of
        // 100 and 48.5 / 2.1 for 50. The inner radius is always two line widths less, ≈ 42.7 here.
        QTest::newRow("square") << QSizeF(100, 100) << QPointF(50, 50) << 2.0 << 98 / 2.1;
        QTest::newRow("wide") << QSizeF(300, 100) << QPointF(150, 50) << 2.0 << 98 / 2.1;
        QTest::newRow("tall") << QSizeF(50, 80) << QPointF(25, 40) << 1.5 << 48.5 / 2.1;
    }

    void pieScalesWithTheSmallerSide()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(QPointF, centre);
        QFETCH(qreal, lineWidth);
        QFETCH(qreal, radius);
        const auto pie = Drawing::pie(bounds);
        QCOMPARE(pie.centre, centre);
        QCOMPARE(pie.lineWidth, lineWidth);
        QCOMPARE(pie.outlineRadius, radius);
        QCOMPARE(pie.innerRadius, radius - 2 * lineWidth);
    }

    void pieSweeps_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<std::optional<qreal>>("sweep");
        // The sweep is value / maxValue of 360°, capped at 360: 25 of 100 gives 90, and an
        // infinite value gives a full turn. A value that is not positive or is NaN, or a maximum
        // that is not positive and finite, gives no sweep at all.
        QTest::newRow("empty") << 0.0 << 100.0 << std::optional<qreal>();
        QTest::newRow("negative") << -5.0 << 100.0 << std::optional<qreal>();
        QTest::newRow("a quarter") << 25.0 << 100.0 << std::optional<qreal>(90);
        QTest::newRow("full") << 100.0 << 100.0 << std::optional<qreal>(360);
        QTest::newRow("past full") << 250.0 << 100.0 << std::optional<qreal>(360);
        QTest::newRow("infinite value") << kInfinity << 100.0 << std::optional<qreal>(360);
        QTest::newRow("NaN value") << kNaN << 100.0 << std::optional<qreal>();
        QTest::newRow("maximum 0") << 5.0 << 0.0 << std::optional<qreal>();
        QTest::newRow("negative maximum") << 5.0 << -1.0 << std::optional<qreal>();
        QTest::newRow("infinite maximum") << 5.0 << kInfinity << std::optional<qreal>();
        QTest::newRow("NaN maximum") << 5.0 << kNaN << std::optional<qreal>();
    }

    void pieSweeps()
    {
        QFETCH(double, value);
        QFETCH(double, maxValue);
        QFETCH(std::optional<qreal>, sweep);
        QCOMPARE(Drawing::pieSweep(value, maxValue), sweep);
    }

    void piesAsDrawn_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<bool>("upperRight"); // filled at 1:30
        QTest::addColumn<bool>("upperLeft"); // filled at 10:30
        QTest::newRow("empty") << 0.0 << 100.0 << false << false;
        // The quarter wedge runs from twelve to three o'clock, so it fills the upper right and
        // nothing to the left.
        QTest::newRow("a quarter: clockwise from twelve") << 25.0 << 100.0 << true << false;
        QTest::newRow("full") << 100.0 << 100.0 << true << true;
        // With a maximum of 0 a value of 100 still has no sweep, so only the outline is drawn.
        QTest::newRow("maximum 0: outline only") << 100.0 << 0.0 << false << false;
        QTest::newRow("NaN maximum: outline only") << 100.0 << kNaN << false << false;
    }

    void piesAsDrawn()
    {
        QFETCH(double, value);
        QFETCH(double, maxValue);
        QFETCH(bool, upperRight);
        QFETCH(bool, upperLeft);
        const QImage picture = renderPie(value, maxValue);
        // A diagonal offset of 20 is 20·√2 ≈ 28.3 from the centre, which is inside the inner
        // radius and away from the wedge's edges at twelve and three o'clock.
        const int offset = 20; // inside the inner radius (≈ 42.7), off the wedge's edges
        QCOMPARE(isFore(picture.pixelColor(50 + offset, 50 - offset)), upperRight);
        QCOMPARE(isFore(picture.pixelColor(50 - offset, 50 - offset)), upperLeft);
        // The lower left shares the upperLeft expectation because, in these rows, only the full
        // pie covers either of them.
        QCOMPARE(isFore(picture.pixelColor(50 - offset, 50 + offset)), upperLeft);
        // The outline is always there: its top at 50 − 98/2.1 ≈ 3.3.
        QVERIFY(isFore(picture.pixelColor(50, 3)));
        QCOMPARE(picture.pixelColor(1, 1).alpha(), 0); // outside the circle
    }

    void advancingWrapsAround()
    {
        SpinningProgressIndicator indicator;
        // With three fins, advancing from 0 goes to 1 and 2 and then wraps back to 0.
        indicator.setNumFins(3);
        QList<int> positions;
        for (int step = 0; step < 4; ++step) {
            indicator.advancePosition();
            positions.append(indicator.fposition());
        }
        QCOMPARE(positions, (QList<int> {1, 2, 0, 1}));
        // Fin 7 is beyond the three fins, and asking for it yields the resting fade-down opacity
        // rather than an error.
        QCOMPARE(indicator.finOpacity(7), indicator.fadeDownOpacity()); // no such fin

        // The next position is (position + 1) mod count, kept non-negative: 11 → 0 of 12, 15 → 16
        // → 4, and −3 → −2 → 10.
        QCOMPARE(Drawing::nextFinPosition(11, 12), 0);
        QCOMPARE(Drawing::nextFinPosition(15, 12), 4); // from before the fins were fewer
        QCOMPARE(Drawing::nextFinPosition(-3, 12), 10);
    }

    void litFinsFadeBack_data()
    {
        QTest::addColumn<qint64>("msSinceLit");
        QTest::addColumn<qreal>("opacity");
        // Opacity goes from 1 down to the given floor over 250 ms: at 125 ms it is halfway between
        // 1 and 0.2, which is 0.6, and from 250 ms on it stays at 0.2.
        QTest::newRow("just lit") << 0LL << 1.0;
        QTest::newRow("halfway") << 125LL << 0.6;
        QTest::newRow("faded") << 250LL << 0.2;
        QTest::newRow("long ago") << 10'000LL << 0.2;
    }

    void litFinsFadeBack()
    {
        QFETCH(qint64, msSinceLit);
        QFETCH(qreal, opacity);
        QCOMPARE(Drawing::finOpacity(msSinceLit, 0.2), opacity);
    }

    void withoutFinsNothingAdvances()
    {
        SpinningProgressIndicator indicator;
        // With zero fins, neither startAnimation nor advancePosition may move the position, and
        // nextFinPosition signals this with nullopt.
        indicator.setNumFins(0);
        indicator.startAnimation();
        indicator.advancePosition();
        QCOMPARE(indicator.fposition(), 0);
        QCOMPARE(Drawing::nextFinPosition(0, 0), std::nullopt);
        indicator.resize(40, 40);
        indicator.grab(); // draws nothing, and does not fail
    }

    void runningFinsAreDrawnStoppedOnesAreNot()
    {
        SpinningProgressIndicator indicator;
        indicator.resize(100, 100);
        indicator.setForeColor(kFore);
        indicator.setFadeDownOpacity(1); // every fin fully drawn
        const auto drawsFinAtTwelve = [&] {
            QImage picture(indicator.size(), QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            indicator.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
            return isFore(picture.pixelColor(50, 15)); // fin 0 spans y 1.1 … 31.1
        };
        // A stopped indicator draws no fins even at full opacity; starting and then stopping it
        // turns fin 0's pixel on and off again.
        QVERIFY(!drawsFinAtTwelve());
        indicator.startAnimation();
        QVERIFY(drawsFinAtTwelve());
        indicator.stopAnimation();
        QVERIFY(!drawsFinAtTwelve());
    }

    // A compiled form makes the drawing widgets with the properties it gives them, and they draw
    // by them.
    void formsMakeTheDrawingWidgets()
    {
        QWidget root;
        Ui::DrawingWidgetsForm form;
        // setupUi builds every widget from the compiled form and gives each one the properties the
        // form sets.
        form.setupUi(&root);
        SpinningProgressIndicator *spinner = form.serverUpdatingProgress;
        QCOMPARE(spinner->numFins(), 8);
        QVERIFY(spinner->isDeterminate());
        // Determinate, with the value equal to the maximum, means a full pie, so both diagonals
        // near the centre must be filled below.
        QCOMPARE(spinner->doubleValue(), spinner->maxValue());
        QCOMPARE(form.circle->progress(), 0.75);
        QCOMPARE(form.circleButton->text(), "Go");

        // Sizing the root to its hint gives every child a real geometry before the grab.
        root.resize(root.sizeHint());
        const QImage shot = root.grab().toImage();
        // The expected colour is taken from the spinner's palette rather than fixed, and it is
        // compared exactly at points 5 px from the centre, well inside the fill.
        const QColor fore = spinner->palette().color(QPalette::WindowText);
        const QPoint centre = spinner->geometry().center();
        QCOMPARE(shot.pixelColor(centre + QPoint(5, -5)), fore); // a full pie
        QCOMPARE(shot.pixelColor(centre + QPoint(-5, 5)), fore);
        QVERIFY(shot.pixelColor(spinner->geometry().topLeft()) != fore); // outside the circle
    }
};

QTEST_MAIN(tst_DrawingWidgets)
#include "tst_DrawingWidgets.moc"
