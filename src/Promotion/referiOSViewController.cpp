// SPDX-License-Identifier: GPL-3.0-or-later
#include "referiOSViewController.h"

#include "Basics/LocalizedText.h"
#include "Widgets/LayoutLoader.h"
#include "Platform/AppIdentity.h"
#include "Platform/Console.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>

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

} // namespace Linkpace
