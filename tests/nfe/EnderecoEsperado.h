#pragma once
// The address of a party as a test expects it, checked field by field: the issuer's and the recipient's
// addresses and the pick-up and delivery places share these eleven fields.
#include "rtl/RtlString.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace endereco_teste {

// In the order of the address tags.
struct Endereco {
    const char* xLgr = "";
    const char* nro = "";
    const char* xCpl = "";
    const char* xBairro = "";
    int32_t cMun = 0;
    const char* xMun = "";
    const char* UF = "";
    int32_t CEP = 0;
    int32_t cPais = 0;
    const char* xPais = "";
    const char* fone = "";
};

template <class Lido> void ConfereEndereco(const Lido& lido, const Endereco& esperado) {
    EXPECT_EQ(rtl::ToUtf8(lido.xLgr), esperado.xLgr);
    EXPECT_EQ(rtl::ToUtf8(lido.nro), esperado.nro);
    EXPECT_EQ(rtl::ToUtf8(lido.xCpl), esperado.xCpl);
    EXPECT_EQ(rtl::ToUtf8(lido.xBairro), esperado.xBairro);
    EXPECT_EQ(lido.cMun, esperado.cMun);
    EXPECT_EQ(rtl::ToUtf8(lido.xMun), esperado.xMun);
    EXPECT_EQ(rtl::ToUtf8(lido.UF), esperado.UF);
    EXPECT_EQ(lido.CEP, esperado.CEP);
    EXPECT_EQ(lido.cPais, esperado.cPais);
    EXPECT_EQ(rtl::ToUtf8(lido.xPais), esperado.xPais);
    EXPECT_EQ(rtl::ToUtf8(lido.fone), esperado.fone);
}

} // namespace endereco_teste
