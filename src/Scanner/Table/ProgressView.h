// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace Linkpace {

// A bar gauge drawn in code: a track, the maximum's bar over it and the value's bar on top, each
// a straight stroke of barThickness across the middle. Values are percent, clamped to 0...100.
class ProgressView final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
    Q_PROPERTY(QColor maxBarColor READ maxBarColor WRITE setMaxBarColor)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor)
    Q_PROPERTY(double barThickness READ barThickness WRITE setBarThickness)
    Q_PROPERTY(double progressValue READ progressValue WRITE setProgressValue)
    Q_PROPERTY(double maxProgressValue READ maxProgressValue WRITE setMaxProgressValue)

public:
    // The colours and thickness a gauge is drawn with.
    struct Style
    {
        QColor barColor;
        QColor maxBarColor;
        QColor trackColor;
        double barThickness = 10;

        // The label colours of `palette`: full, tertiary and secondary strength.
        static Style standard(const QPalette &palette);
    };

    explicit ProgressView(QWidget *parent = nullptr);

    QColor barColor() const { return m_style.barColor; }
    void setBarColor(const QColor &color) { m_style.barColor = color; }
    QColor maxBarColor() const { return m_style.maxBarColor; }
    void setMaxBarColor(const QColor &color) { m_style.maxBarColor = color; }
    QColor trackColor() const { return m_style.trackColor; }
    void setTrackColor(const QColor &color) { m_style.trackColor = color; }
    double barThickness() const { return m_style.barThickness; }
    void setBarThickness(double thickness) { m_style.barThickness = thickness; }
    double progressValue() const { return m_progressValue; }
    void setProgressValue(double percent);
    double maxProgressValue() const { return m_maxProgressValue; }
    void setMaxProgressValue(double percent);

    static double clampedPercent(double percent) { return std::clamp(percent, 0.0, 100.0); }
    // The three strokes in `rect`; the table's signal cells draw with the same code.
    static void draw(QPainter &painter, const QRectF &rect, const Style &style,
                     double progressValue, double maxProgressValue);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    double m_progressValue = 0;
    double m_maxProgressValue = 0;
};

} // namespace Linkpace
