// Registers the stock control windows with the window registry.
#pragma once

void registerStockWindows();
