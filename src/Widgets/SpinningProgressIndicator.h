// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace Linkpace {

// A busy indicator: fins around the centre light up one after another and fade back while it
// runs. In determinate mode it draws a pie instead: an outline and a wedge filled clockwise from
// twelve o'clock by value / maxValue. Layouts name it "SpinningProgressIndicator".
class SpinningProgressIndicator final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool isDeterminate READ isDeterminate WRITE setDeterminate)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
    Q_PROPERTY(int numFins READ numFins WRITE setNumFins)

public:
    explicit SpinningProgressIndicator(QWidget *parent = nullptr);

    bool isRunning() const { return m_isRunning; }
    void startAnimation();
    void stopAnimation();

    bool isDeterminate() const { return m_isDeterminate; }
    void setDeterminate(bool determinate);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double maxValue);
    double doubleValue() const { return m_doubleValue; }
    void setDoubleValue(double value);

    // The colour of the fins and the pie; the palette's text colour when absent.
    std::optional<QColor> foreColor() const { return m_foreColor; }
    void setForeColor(const std::optional<QColor> &colour);
    qreal fadeDownOpacity() const { return m_fadeDownOpacity; }
    void setFadeDownOpacity(qreal opacity);

    int numFins() const { return int(m_finLitAt.size()); }
    void setNumFins(int count);
    int fposition() const { return m_fposition; }
    // The fin's opacity now: 1 when just lit, fading back to fadeDownOpacity.
    qreal finOpacity(int fin) const;

    // Lights the next fin (the animation timer's step); nothing without fins.
    void advancePosition();

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour() const;

    bool m_isRunning = false;
    bool m_isDeterminate = false;
    double m_maxValue = 100;
    double m_doubleValue = 0;
    QTimer m_animationTimer;
    int m_fposition = 0;
    std::optional<QColor> m_foreColor;
    qreal m_fadeDownOpacity = 0.05;
    QElapsedTimer m_clock;
    QList<qint64> m_finLitAt; // per fin: when it was lit, on m_clock (ms); -1 never
};

} // namespace Linkpace
