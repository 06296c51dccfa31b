/*
 * Reads one prepared document into the TNFe. It checks the infNFe Id and versao attributes,
 * records the document's quote style, then runs the group readers in document order.
 */
#include "nfe/NFeReader.h"

#include "nfe/NFeUtil.h"
#include "rtl/Exceptions.h"

namespace nfe {

bool TNFeR::LerXml() {
    Leitor.Grupo = Leitor.Arquivo;
    // A document that writes versao=" counts as double-quoted; any other counts as single-quoted.
    aspas_ = Leitor.Arquivo.find(u"versao=\"") != String::npos ? u'"' : u'\'';

    NFe.infNFe.ID = Leitor.rAtributo(u"Id=", u"infNFe").AsString();
    // An Id with no digit in it counts as missing.
    if (OnlyNumber(NFe.infNFe.ID).empty()) {
        throw rtl::Exception(u"Não encontrei o atributo: Id");
    }
    // -1 stands for "no number", so a written -1 is refused as well.
    const double versao = StringToFloatDef(Leitor.rAtributo(u"versao=", u"infNFe").AsString(), -1);
    if (versao == -1) {
        throw rtl::Exception(u"Não encontrei o atributo: versao");
    }
    NFe.infNFe.Versao = versao;

    LerIde();
    LerPartes();
    LerItens();
    LerTotais();
    LerFecho();
    return true;
}

} // namespace nfe
