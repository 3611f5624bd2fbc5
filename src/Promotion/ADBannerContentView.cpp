// SPDX-License-Identifier: GPL-3.0-or-later
#include "ADBannerContentView.h"
#include "ui_ADBannerContentView.h"

#include "ADIconLoader.h"

#include "Basics/OutsideText.h"
#include "Platform/Dispatch.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace Linkpace {

namespace {

const QColor kCardColor(216, 216, 216);

QString styleColor(const QColor &color)
{
    // Writes a colour as a style sheet rgba() term, with all four channels as 0–255 integers. For
    // example, kDefaultButtonColor gives "rgba(0, 121, 252, 255)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The scheme of an address as written, in lower case; empty when it names none.
QString schemeOf(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    return colon > 0 ? text.left(colon).toLower() : QString();
}

// An icon built into the program: a plain name, so no text from the server reaches any other
// file.
QImage builtInIcon(const QString &name)
{
    // The pattern allows 1 to 64 letters, digits, underscores and hyphens, so the name cannot hold
    // a slash, dot or colon and stays inside the :/promotion/ resource folder. Any other text, or
    // a name with no such resource, yields a null image, and showIcon turns that into an empty
    // label.
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (!kName.match(name).hasMatch())
        return {};
    return QImage(QStringLiteral(":/promotion/%1.png").arg(name));
}

} // namespace

ADBannerContentView::ADBannerContentView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ADBannerContentView>())
{
    m_ui->setupUi(this);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kCardColor);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // A child widget paints its palette's Window colour only with auto-fill on; without it the
    // grey card colour would not show.
    setAutoFillBackground(true);

    connect(btnGet(), &QPushButton::clicked, this, &ADBannerContentView::clickGet);
    // Both setters queue a repaint, so the Get button gets its style sheet on the next turn of the
    // event loop, not during construction.
    setButtonColor(kDefaultButtonColor);
    setButtonTextColor(kDefaultButtonTextColor);
}

ADBannerContentView::~ADBannerContentView() = default;

QLabel *ADBannerContentView::imgViewIcon() const
{
    return m_ui->imgViewIcon;
}

QLabel *ADBannerContentView::lblTitle() const
{
    return m_ui->lblTitle;
}

QLabel *ADBannerContentView::lblSubTitle() const
{
    return m_ui->lblSubTitle;
}

QPushButton *ADBannerContentView::btnGet() const
{
    return m_ui->btnGet;
}

void ADBannerContentView::setButtonColor(const QColor &color)
{
    m_buttonColor = color;
    // The repaint is queued, not run at once. When both colours are set in a row, each queued
    // repaint reads the members as they are when it runs, so both repaints use the latest pair.
    Dispatch::mainAsync(this, [this] { repaintButton(); });
}

void ADBannerContentView::setButtonTextColor(const QColor &color)
{
    m_buttonTextColor = color;
    Dispatch::mainAsync(this, [this] { repaintButton(); });
}

void ADBannerContentView::repaintButton()
{
    btnGet()->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: %1px; background-color: %2;"
                       " color: %3; padding: 0 16px; }")
            .arg(kButtonCornerRadius)
            .arg(styleColor(m_buttonColor), styleColor(m_buttonTextColor)));
}

void ADBannerContentView::setData(const std::optional<AdContent> &data)
{
    // An empty optional is stored too, so a later clickGet emits nothing. No update is queued,
    // though, so the labels and icon keep showing the previous entry.
    m_data = data;
    if (data)
        Dispatch::mainAsync(this, [this] { updateContent(); });
}

void ADBannerContentView::updateContent()
{
    if (!m_data)
        return;
    lblTitle()->setText(displayText(m_data->title));
    lblSubTitle()->setText(displayText(m_data->subtitle));

    const QString &icon = m_data->icon;
    // Only http and https addresses go to the network. Any other text, including other schemes
    // such as file:, goes to builtInIcon, whose name pattern rejects the colon and so clears the
    // icon.
    const QString scheme = schemeOf(icon);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        const QUrl url(icon, QUrl::StrictMode);
        // An address that does not parse leaves the icon as it is.
        if (url.isValid() && !url.host().isEmpty()) {
            // The address is kept until the card is visible. It is requested now if the card is on
            // screen, otherwise by showEvent.
            m_iconUrl = url;
            if (isVisible())
                requestIcon();
        }
        return;
    }
    // Dropping a pending network address stops a later showEvent from loading the previous entry's
    // icon over this built-in one.
    m_iconUrl.reset();
    showIcon(builtInIcon(icon));
}

void ADBannerContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This runs on every show, but requestIcon consumes the pending address, so each address is
    // requested once.
    requestIcon();
}

void ADBannerContentView::requestIcon()
{
    if (!m_iconUrl)
        return;
    // std::exchange clears the pending address before loading, so a second call before the reply
    // does nothing.
    const QUrl url = *std::exchange(m_iconUrl, std::nullopt);
    // m_iconLoader is not owned here; a null pointer falls back to the shared loader.
    ADIconLoader &loader = m_iconLoader ? *m_iconLoader : ADIconLoader::shared();
    loader.load(url, this, [this](const QImage &icon) { showIcon(icon); });
}

void ADBannerContentView::showIcon(const QImage &icon)
{
    QLabel *view = imgViewIcon();
    if (icon.isNull()) {
        view->clear();
        return;
    }
    // Scaling to the label size times the device pixel ratio keeps the icon sharp. A 48×48 label
    // at ratio 2 takes an image fitted into 96×96 with its aspect ratio kept, and the pixmap
    // tagged with ratio 2 draws at 48×48 logical pixels.
    const qreal ratio = view->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        icon.scaled(view->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    view->setPixmap(pixmap);
}

void ADBannerContentView::clickGet()
{
    if (m_data)
        Q_EMIT didClickGet(*m_data);
}

} // namespace Linkpace
