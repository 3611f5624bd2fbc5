#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace Linkpace {

// The panel that promotes the phone version: the program's name, a QR code to scan and a tip.
// Its view comes from its layout on first use and keeps the texts it was given then; its close
// button hides it.
class referiOSViewController final : public QObject
{
    Q_OBJECT

public:
    explicit referiOSViewController(QObject *parent = nullptr);
    // The view goes too, wherever it is.
    ~referiOSViewController() override;

    // The panel, loaded and filled (viewDidLoad) on the first call; nullptr when the layout does
    // not load. Parentless until shown in a host.
    QWidget *view();
    bool isViewLoaded() const { return m_view; }

    QLabel *iOSName() const;
    QLabel *scanTips() const;

    // Lays the panel centred over `host` (and keeps it there as the host resizes) and shows it.
    // A mouse press on the host outside the panel hides it again.
    void showCentredIn(QWidget *host);
    // The close button: hides the panel.
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void viewDidLoad();
    void centre();

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_host;
};

} // namespace Linkpace
