#pragma once

// Enter and Return press the focused push or tool button, as Space does, in every window of the
// application. Installed once however often it is called.
void EnterPressionaBotoes();
