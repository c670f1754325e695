// Registers the expense and income register with the window registry.
#pragma once

void registerExpenseWindows();
