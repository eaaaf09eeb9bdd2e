#pragma once

// What each plug-in runs of the slip component when it loads and unloads: the bank classes
// into this library's registry, in their order, and the web API's field maps.
namespace bankslip {

void BankslipLoad();    // a second call changes nothing
void BankslipUnload();  // frees the field maps; the bank classes stay until the library goes

}  // namespace bankslip
