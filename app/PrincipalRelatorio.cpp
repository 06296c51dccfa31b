#include "app/Principal.h"

void TfrmPrincipal::btn1Click() {}
