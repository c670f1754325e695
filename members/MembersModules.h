// Registers the member windows with the window registry.
#pragma once

void registerMembersWindows();
