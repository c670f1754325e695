// Registry entries of the finance windows.
#pragma once

void registerFinanceWindows();
