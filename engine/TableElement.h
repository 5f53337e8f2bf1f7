// The tables of a location: a TABLE with its TABLE-ROWs (own and TABLE-ROW-REFs) and the
// primitives of its TABLE-DIAG-COMM-CONNECTORs. A row answers the parameter operations as the
// parameter element of its structure (STRUCTURE-REF/-SNREF) or data object
// (DATA-OBJECT-PROP-REF/-SNREF) does. One element per (layer, ODX node), made through `For` and
// owned by the project's element cache.
#ifndef MCD_ENGINE_TABLEELEMENT_H
#define MCD_ENGINE_TABLEELEMENT_H

#include <string>
#include <vector>

#include "engine/DelegatingParameter.h"
#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

// The rows of a table under their short names, with their keys aligned.
class TableRowList final : public OdxTableRowList {
public:
    // Adds the row under the name; an empty or taken name or a null row is refused.
    bool Add(const std::string& name, const std::string& key, OdxElement* row);
    bool Empty() const { return m_rows.Empty(); }

    std::uint32_t GetCount() override { return m_rows.GetCount(); }
    void GetNames(EngineNameSlot* names) override { m_rows.GetNames(names); }
    OdxElement* GetItemByName(const std::string& name) override { return m_rows.GetItemByName(name); }
    // The row keys, cut to the slot.
    void GetKeys(EngineNameSlot* keys) override;

private:
    NamedList m_rows;
    std::vector<std::string> m_keys;
};

class TableRowElement final : public DelegatingParameter<OdxTableRowElement> {
public:
    TableRowElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* table, const XmlNode* row);
    static TableRowElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* table,
                                const XmlNode* row);

    // The KEY text, and the data-type code of the table's KEY-DOP (A_ASCIISTRING without one).
    const std::string& KeyText() const { return m_key; }
    std::int32_t KeyType();

    OdxNamedList* GetEcuStateTransitionList(const std::string& semantic) override;
    OdxNamedList* GetPreConditionStateList(const std::string& semantic) override;
    void GetEcuStateTransitionListKey(const std::string& semantic, char* key) override;
    void GetPreConditionStateListKey(const std::string& semantic, char* key) override;
    void GetKey(ValueText* key) override;

protected:
    // The parameter of the row's STRUCTURE (a group of its PARAMs) or of its DATA-OBJECT-PROP
    // reference; null (logged) when the row names neither or the reference dangles.
    OdxParameterElement* Delegate() override;

private:
    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_table;
    const XmlNode* m_row;
    const std::string m_key;
    OnceFlag m_delegateOnce;
    OdxParameterElement* m_delegate = nullptr;
};

class TableElement final : public NamedElement<OdxTableElement> {
public:
    TableElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* table);
    static TableElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* table);

    OdxTableRowList* GetTableRowList() override;
    // The key of the primitive of the first connector of that SEMANTIC; empty when there is none.
    std::string GetDiagComPrimitiveKey(const std::string& semantic) override;
    OdxDiagComPrimitiveElement* GetDiagComPrimitiveByConnectorSemantic(const std::string& semantic) override;
    // The primitives of all connectors.
    std::string GetDiagComPrimitiveListKey() override;
    OdxNamedList* GetDiagComPrimitiveList() override;
    // The number of rows, and their keys.
    std::uint32_t GetKeyCount() override;
    void GetKeys(ValueTextArray* keys) override;
    // No meaning to the system: 0.
    std::int32_t GetTableInfo() override { return 0; }

private:
    struct Connector {
        std::string semantic;
        const XmlNode* diagComm;
    };

    const std::vector<TableRowElement*>& Rows();
    const std::vector<Connector>& Connectors();
    std::vector<const XmlNode*> ConnectedPrimitives();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_table;
    OnceFlag m_rowsOnce;
    std::vector<TableRowElement*> m_rows;
    TableRowList* m_rowList = nullptr;
    OnceFlag m_connectorsOnce;
    std::vector<Connector> m_connectors;
    LazyList m_primitives;
};

}  // namespace engine

#endif
