#include "app/Principal.h"

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QWidget(parent) {}
