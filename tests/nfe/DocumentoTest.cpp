/*
 * Checks the state of a newly made NFe document and of its referenced-document list. It covers the
 * version fallback, Brazil as the default country of both parties, empty lists, and index bounds
 * on the collection.
 */
#include "ExpectThrowMsg.h"
#include "nfe/NFeDocumento.h"

#include <gtest/gtest.h>

namespace {

using nfe::TNFe;

TEST(TNFe, FreshDocumentReadsVersion2WithBrazilianAddressesAndEmptyLists) {
    const TNFe nfe;
    EXPECT_EQ(nfe.infNFe.Versao, 0.0);
    // Versao stays 0 while GetVersao reports 2.0, the value it gives for a stored version that is
    // not above zero.
    EXPECT_EQ(nfe.infNFe.GetVersao(), 2.0);
    EXPECT_TRUE(nfe.infNFe.ID.empty());
    EXPECT_EQ(rtl::ToUtf8(nfe.Emit.EnderEmit.xPais), "BRASIL");
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(rtl::ToUtf8(nfe.Dest.EnderDest.xPais), "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
    EXPECT_EQ(nfe.autXML.Count(), 0);
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
}

TEST(TInfNFe, GetVersaoGivesTheStoredVersionAboveZeroElse2) {
    struct Caso {
        double guardada;
        double lida;
    };
    // 0.5 is kept as stored: only values at or below zero fall back to 2.0.
    for (const Caso c : {Caso{4.0, 4.0}, Caso{3.1, 3.1}, Caso{0.0, 2.0}, Caso{-1.0, 2.0}, Caso{0.5, 0.5}}) {
        SCOPED_TRACE(c.guardada);
        nfe::TInfNFe infNFe;
        infNFe.Versao = c.guardada;
        EXPECT_EQ(infNFe.GetVersao(), c.lida);
    }
}

TEST(TNFrefCollection, NewItemsStartEmptyAndClearFreesThem) {
    nfe::TNFrefCollection lista;
    nfe::TNFrefCollectionItem& item = lista.New();
    EXPECT_EQ(&lista.Items(0), &item);
    EXPECT_EQ(item.RefNF.modelo, 0);
    EXPECT_TRUE(item.RefNFP.modelo.empty());
    EXPECT_EQ(item.RefECF.modelo, nfe::TECFModRef::ECFModRefVazio);
    EXPECT_FALSE(lista.fIsSorted);
    // Items checks its index, so Count() is one past the end and raises instead of giving an item.
    EXPECT_THROW_MSG(lista.Items(lista.Count()), rtl::EArgumentOutOfRangeException, u"Argument out of range");
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_THROW_MSG(lista.Items(0), rtl::EArgumentOutOfRangeException, u"Argument out of range");
}

} // namespace
