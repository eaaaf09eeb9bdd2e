#pragma once

#include "Arguments.h"

#include "rtl/Exceptions.h"

// The three runs of the tool; each raises Exception with the message when it cannot go on.
// The bar codes of the titles, one tab-separated line each; 1 when a title failed.
int RunBarCodes(const Arguments& a);
// The remittance of the titles through the collection batch.
int RunRemittance(const Arguments& a);
// The batch and titles of a return file, as JSON on the standard output.
int RunReturn(const Arguments& a);
