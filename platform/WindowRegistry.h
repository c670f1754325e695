// Module windows by name. Each subsystem registers its windows; the main window and
// side doors (set-up guide, shortcuts) open them by name, and both test the same right.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace WindowRegistry {

using Factory = std::function<QWidget *(QWidget *parent)>;
// Answers whether the signed-in operator may open the window.
using RightTest = std::function<bool()>;

// Registers (or replaces) the factory of a module window, e.g. "Cgjh" for TF_Cgjh.
void registerWindow(const QString &name, Factory factory);
// The right of a module and the function name shown when it is refused. A refusal text
// given replaces the standard "您没有权限进行…" one (windows kept for the administrator).
void registerRight(const QString &name, RightTest test, const QString &functionName, const QString &refusal = {});
bool hasWindow(const QString &name);
QStringList names();

// Tests the right (refusing with "您没有权限进行" + function + "\r\n\r\n或者没有可用的仓库。"),
// then creates the window once, keeps it for later calls and shows it modally.
// Returns false when refused or when no window is registered under the name.
bool showModal(const QString &name, QWidget *parent = nullptr);
// The refusal of a function the operator has no right to ("您没有权限进行…").
void showRefusal(const QString &functionName);
// Tests the right only, with the same refusal message; true when allowed.
bool checkRight(const QString &name);
// The kept instance (nullptr before the first showModal or instance call).
QWidget *existing(const QString &name);
// Creates the window once (without the right test) and returns it.
QWidget *instance(const QString &name, QWidget *parent = nullptr);

// Deletes every kept instance (at exit and between tests).
void destroyInstances();
// Forgets every registration (tests).
void clear();

} // namespace WindowRegistry
