// The windows of the application shell in the window registry, and the rights of every
// module the main window opens, so side doors test the same right as its buttons.
#pragma once

// "PwdModi" (password change), "Xtsd" (screen lock), "GridMsg" (layout hint, kept),
// "About" (about box), "Admin" (operators), "Xtcs" (system settings), "Backup" (backup
// and restore) and "Role" (roles, for the administrator role only); and the right of
// each module of the main window's buttons.
void registerShellWindows();
