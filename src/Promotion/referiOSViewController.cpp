// SPDX-License-Identifier: GPL-3.0-or-later
#include "referiOSViewController.h"
#include "ui_referiOSViewController.h"

#include "Platform/AppIdentity.h"
#include "Widgets/LightCard.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>

namespace Linkpace {

referiOSViewController::referiOSViewController(QObject *parent)
    : QObject(parent), m_ui(std::make_unique<Ui::referiOSViewController>())
{ }

referiOSViewController::~referiOSViewController()
{
    // The controller deletes the view even after a host has reparented it. The QPointer makes this
    // a no-op if the view is already gone.
    delete m_view;
}

QWidget *referiOSViewController::view()
{
    // The form is built only once. Later calls return the same frame, so viewDidLoad's texts are
    // not set again.
    if (!m_view) {
        m_view = new QFrame();
        m_ui->setupUi(m_view);
        paintAsLightCard(m_view);
        viewDidLoad();
    }
    return m_view;
}

QLabel *referiOSViewController::iOSName() const
{
    // This returns null before view() has built the form, and after the frame has been deleted
    // elsewhere.
    return m_view ? m_ui->iOSName : nullptr;
}

QLabel *referiOSViewController::scanTips() const
{
    return m_view ? m_ui->scanTips : nullptr;
}

void referiOSViewController::viewDidLoad()
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    // kApplicationName is used when the application has no display name set.
    m_ui->iOSName->setText(displayName.isEmpty() ? kApplicationName : displayName);
    connect(m_ui->closeButton, &QAbstractButton::clicked, this, &referiOSViewController::close);
}

void referiOSViewController::close()
{
    // The panel is only hidden; the same frame comes back from view().
    if (m_view)
        m_view->hide();
}

} // namespace Linkpace
