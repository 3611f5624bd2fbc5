// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace Ui {
class referiOSViewController;
}

namespace Linkpace {

// The panel that promotes the phone version: the program's name, a QR code to scan and a tip.
// Its view is made from its form on first use and keeps the texts it was given then; its close
// button hides it. Whoever shows it lays it over its own content.
class referiOSViewController final : public QObject
{
    Q_OBJECT

public:
    explicit referiOSViewController(QObject *parent = nullptr);
    // The view goes too, wherever it is.
    ~referiOSViewController() override;

    // The panel, made and filled (viewDidLoad) on the first call. Parentless until a host takes
    // it.
    QWidget *view();
    bool isViewLoaded() const { return m_view; }

    QLabel *iOSName() const;
    QLabel *scanTips() const;

    // The close button: hides the panel.
    void close();

private:
    void viewDidLoad();

    QPointer<QFrame> m_view;
    std::unique_ptr<Ui::referiOSViewController> m_ui;
};

} // namespace Linkpace
