#pragma once

// Start-up and finalization of the units that register themselves at load: the bank classes
// with the bank-slip field maps, and the service contracts. Defined in the main unit, which
// comes first on the link line, so the static layers resolve its references.
void CarregaUnidades();
void DescarregaUnidades();
