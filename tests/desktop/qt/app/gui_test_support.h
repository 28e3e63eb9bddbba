#pragma once

#include "temp_folder.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <optional>

class QWidget;

namespace varnock::testing {

struct SeenMessage {
    QString caption;
    QString text;
    int width;
    bool hasIcon;
};

// Runs action and answers the first message box it opens with its OK button; none when action
// opened no message box.
std::optional<SeenMessage> answerMessageBox(const std::function<void()>& action);

// Clicks a button as the user does: a radio button on its indicator, others in their middle.
void clickButton(QWidget* button);

} // namespace varnock::testing

// A QTest main whose desktop trash is a temporary folder, set before GIO first reads the
// environment, so that no test ever touches the user's own trash.
#define VARNOCK_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        const varnock::testing::TempFolder dataHome;                                               \
        setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);                                       \
        QApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
