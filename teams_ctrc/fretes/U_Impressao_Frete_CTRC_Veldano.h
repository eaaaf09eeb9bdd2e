#pragma once

#include "hostapi/Fretes_CTRC.h"

// Prints the selected freight bills of the host's list on Veldano's form, 48 lines a page.
void ImprimeFreteCTRCVeldano(TF_Fretes_CTRC** Form);
