// SPDX-License-Identifier: GPL-3.0-or-later
#include "Widgets/ConfirmAlert.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Linkpace;

namespace {

// Acts on the modal alert once its event loop runs.
void whenAlertShows(std::function<void(ConfirmAlert *)> action)
{
    // Queued on the application object, the lambda runs only when an event loop next handles
    // events. For runConfirmAlert that is the alert's own modal loop, so the alert is already
    // active.
    QMetaObject::invokeMethod(
        qApp,
        [action] {
            auto *alert = qobject_cast<ConfirmAlert *>(QApplication::activeModalWidget());
            // A failing QVERIFY here returns only from the lambda, but the failure is still
            // recorded for the running test.
            QVERIFY(alert);
            action(alert);
        },
        Qt::QueuedConnection);
}

// Buttons from left to right as the alert lays them out.
QStringList shownOrder(ConfirmAlert *alert)
{
    QList<QPushButton *> buttons = alert->orderedButtons();
    // Buttons are sorted by the global x of their top-left corner, so the list follows the
    // on-screen layout rather than the order orderedButtons returns.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList texts;
    for (QPushButton *button : buttons)
        texts.append(button->text());
    return texts;
}

} // namespace

class tst_ConfirmAlert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeAlertsKeepTheirOrderAndKeys_data()
    {
        QTest::addColumn<bool>("okFirst");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("OK first") << true << QStringList {"OK", "Cancel"};
        QTest::newRow("Cancel first") << false << QStringList {"Cancel", "OK"};
    }

    void madeAlertsKeepTheirOrderAndKeys()
    {
        QFETCH(bool, okFirst);
        QFETCH(QStringList, order);
        std::unique_ptr<ConfirmAlert> alert(
            makeConfirmAlert("Launch at login?", "<b>x</b>", okFirst));
        QCOMPARE(alert->icon(), QMessageBox::Warning);
        // The informative text holds markup; plain-text format shows it literally.
        QCOMPARE(alert->textFormat(), Qt::PlainText);
        alert->show();
        // The window must be exposed first so the buttons have laid-out positions for shownOrder
        // to sort.
        QVERIFY(QTest::qWaitForWindowExposed(alert.get()));
        QCOMPARE(shownOrder(alert.get()), order);

        if (okFirst) {
            QCOMPARE(alert->defaultButton(), alert->okButton());
            QCOMPARE(alert->escapeButton(), alert->cancelButton());
        } else {
            // Cancel answers no key: Return and Escape leave the sheet open.
            QTest::keyClick(alert.get(), Qt::Key_Escape);
            QVERIFY2(alert->isVisible(), "escape");
            QTest::keyClick(alert.get(), Qt::Key_Return);
            QVERIFY2(alert->isVisible(), "return");
            // Neither key press recorded a response. Clicking OK, the second button here, then
            // records SecondButton.
            QCOMPARE(alert->response(), ConfirmAlert::NoButton);
            alert->okButton()->click();
            QCOMPARE(alert->response(), ConfirmAlert::SecondButton);
        }
    }

    void runAnswersTrueOnlyForOK_data()
    {
        QTest::addColumn<bool>("okFirst");
        QTest::addColumn<int>("key"); // 0: click OK, -1: click Cancel, else a key
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("OK first, OK") << true << 0 << true;
        QTest::newRow("OK first, Cancel") << true << -1 << false;
        QTest::newRow("OK first, Return") << true << int(Qt::Key_Return) << true;
        QTest::newRow("OK first, Escape") << true << int(Qt::Key_Escape) << false;
        QTest::newRow("Cancel first, OK") << false << 0 << true;
        QTest::newRow("Cancel first, Cancel") << false << -1 << false;
        // The default keys stay: the first button (Cancel) answers Return, Cancel answers Escape.
        QTest::newRow("Cancel first, Return") << false << int(Qt::Key_Return) << false;
        QTest::newRow("Cancel first, Escape") << false << int(Qt::Key_Escape) << false;
    }

    void runAnswersTrueOnlyForOK()
    {
        QFETCH(bool, okFirst);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        // The action is queued before runConfirmAlert blocks in its modal loop and runs inside
        // that loop, so it answers the alert that call opens.
        whenAlertShows([key](ConfirmAlert *alert) {
            if (key == 0)
                alert->okButton()->click();
            else if (key == -1)
                alert->cancelButton()->click();
            else
                QTest::keyClick(alert, Qt::Key(key));
        });
        // Only OK yields true. Every other answer yields false, including Return when Cancel comes
        // first.
        QCOMPARE(runConfirmAlert("Close the scanner?", "", okFirst), confirmed);
    }
};

QTEST_MAIN(tst_ConfirmAlert)
#include "tst_ConfirmAlert.moc"
