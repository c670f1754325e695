// Registers the front-desk windows with the window registry.
#pragma once

void registerFrontdeskWindows();
