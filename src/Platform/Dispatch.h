// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace Linkpace::Dispatch {

// Work queued on the main thread's event loop, in the order it was queued. Callable from any
// thread. With a context object, the work is dropped when that object is gone by then; without
// an application (it has quit), always.
void mainAsync(std::function<void()> work);
void mainAsync(QObject *context, std::function<void()> work);

// The same, after at least `ms` milliseconds.
void mainAfter(int ms, std::function<void()> work);
void mainAfter(int ms, QObject *context, std::function<void()> work);

// Background work on the shared thread pool. Higher priorities start first; work never runs on
// the main thread and must hop back with mainAsync before it touches anything the UI owns.
enum class Priority { Utility = 0, Default = 1 };
void globalAsync(Priority priority, std::function<void()> work);

} // namespace Linkpace::Dispatch
