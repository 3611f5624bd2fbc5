#include "referiOSViewController.h"

#include "Extension/LocalizedText.h"
#include "Extension/Widgets/LayoutLoader.h"
#include "Platform/AppIdentity.h"
#include "Platform/Console.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>

namespace Linkpace {

referiOSViewController::referiOSViewController(QObject *parent) : QObject(parent) { }

referiOSViewController::~referiOSViewController()
{
    delete m_view;
}

QWidget *referiOSViewController::view()
{
    if (!m_view) {
        m_view = LayoutLoader().load(QStringLiteral("referiOSViewController"));
        if (!m_view || !iOSName() || !scanTips()) {
            Console::print(QStringLiteral("The layout referiOSViewController does not load."));
            delete m_view;
            return nullptr;
        }
        viewDidLoad();
    }
    return m_view;
}

QLabel *referiOSViewController::iOSName() const
{
    return m_view ? m_view->findChild<QLabel *>(QStringLiteral("iOSName")) : nullptr;
}

QLabel *referiOSViewController::scanTips() const
{
    return m_view ? m_view->findChild<QLabel *>(QStringLiteral("scanTips")) : nullptr;
}

void referiOSViewController::viewDidLoad()
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    iOSName()->setText(displayName.isEmpty() ? kApplicationName : displayName);
    scanTips()->setText(Localizable::text(QStringLiteral("ScanQRCode")));
    if (auto *button = m_view->findChild<QAbstractButton *>(QStringLiteral("closeButton")))
        connect(button, &QAbstractButton::clicked, this, &referiOSViewController::close);
}

void referiOSViewController::close()
{
    if (m_view)
        m_view->hide();
}

void referiOSViewController::showCentredIn(QWidget *host)
{
    QWidget *panel = view();
    if (!panel || !host)
        return;
    if (m_host != host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        host->installEventFilter(this);
    }
    if (panel->parentWidget() != host)
        panel->setParent(host);
    panel->resize(panel->sizeHint());
    centre();
    panel->show();
    panel->raise();
}

void referiOSViewController::centre()
{
    if (!m_view || !m_host)
        return;
    QRect frame = m_view->geometry();
    frame.moveCenter(m_host->rect().center());
    m_view->setGeometry(frame);
}

bool referiOSViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && m_view && m_view->parentWidget() == m_host) {
        if (event->type() == QEvent::Resize) {
            centre();
        } else if (event->type() == QEvent::MouseButtonPress) {
            // Presses on the host's own area, and those its children leave to it.
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!m_view->geometry().contains(at))
                close();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Linkpace
