// Registers what the statistics subsystem offers other windows through the window registry.
#pragma once

void registerStatisticsWindows();
