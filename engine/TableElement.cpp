/*
 * Presents a TABLE and its rows as one layer sees them, and links the table to the primitives its
 * connectors name. Rows and Connectors each resolve their references once, on first use, and the
 * public operations read those two results, so that lists, counts and keys agree with one another.
 * A row finds its own target the same way in Delegate, through which it answers the parameter
 * operations. A row or connector naming the wrong kind of node is logged and left out, instead of
 * failing the whole table.
 */
#include "engine/TableElement.h"

#include <algorithm>
#include <memory>

#include "engine/DataObject.h"
#include "engine/DiagComPrimitiveElement.h"
#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// Bytes before the NUL of a table key, and of the two state key buffers of a row.
constexpr std::size_t kTableKeyBytes = 255;
// The key operations are given no buffer size, so the caller's buffers must hold one byte more
// than these limits: 1000 and 10000.
constexpr std::size_t kTransitionKeyBytes = 999;
constexpr std::size_t kPreConditionKeyBytes = 9999;

}  // namespace

bool TableRowList::Add(const std::string& name, const std::string& key, OdxElement* row)
{
    // The name decides: a refused row leaves m_keys alone too, so that m_keys[i] stays the key of
    // the i-th row.
    if (!m_rows.Add(name, row))
        return false;
    m_keys.push_back(key);
    return true;
}

void TableRowList::GetKeys(EngineNameSlot* keys)
{
    if (!keys)
        return;
    // `keys` must have room for GetCount() slots.
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        CopyCut(m_keys[i], keys[i], kListNameBytes);
}

TableRowElement::TableRowElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* table,
                                 const XmlNode* row)
    : DelegatingParameter<OdxTableRowElement>(TextsOf(row)),
      m_project(project),
      m_layer(layer),
      m_table(table),
      m_row(row),
      m_key(ChildText(row, "KEY"))
{
}

TableRowElement* TableRowElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* table,
                                      const XmlNode* row)
{
    return project.ElementFor<TableRowElement>(
        &layer, row, [&] { return project.Store().New<TableRowElement>(project, layer, table, row); });
}

OdxParameterElement* TableRowElement::Delegate()
{
    // A null result is kept as well, so a broken reference is not resolved again on later calls.
    m_delegateOnce.Call([this] {
        const DataScope scope(m_project.Database(), m_layer);
        if (Child(m_row, "STRUCTURE-REF") || Child(m_row, "STRUCTURE-SNREF")) {
            // A structure reference wins over a data object: when it leads nowhere the row has no
            // delegate, and a data object reference is not tried. The return below leaves only the
            // lambda.
            if (scope.Referenced(m_row, "STRUCTURE", LayerItemKind::Structure))
                m_delegate = ParameterElement::For(m_project, m_layer, m_row, ParameterSource::Group);
            return;
        }
        const XmlNode* reference = Child(m_row, "DATA-OBJECT-PROP-REF");
        if (!reference)
            reference = Child(m_row, "DATA-OBJECT-PROP-SNREF");
        // Whichever reference was found becomes the node of the parameter, whereas a structure's
        // parameter is made from the row itself.
        if (!reference)
            LogDataDefect(m_row, "layer " + m_layer.ShortName() + ": TABLE-ROW " + ShortName() +
                          " names neither a structure nor a data object");
        else if (scope.DataObjectPropOf(m_row))
            m_delegate = ParameterElement::For(m_project, m_layer, reference, ParameterSource::DataObjectUse);
    });
    return m_delegate;
}

std::int32_t TableRowElement::KeyType()
{
    // Resolved on each call. A table without KEY-DOP and one whose KEY-DOP is not found both count
    // as text.
    const XmlNode* keyDop =
        DataScope(m_project.Database(), m_layer).Referenced(m_table, "KEY-DOP", LayerItemKind::DataObjectProp);
    return static_cast<std::int32_t>(keyDop ? DataTypeOfDataObject(keyDop) : kDataAsciiString);
}

OdxNamedList* TableRowElement::GetEcuStateTransitionList(const std::string& semantic)
{
    return EcuStateTransitionListOf(m_project, m_layer, m_row, semantic);
}

OdxNamedList* TableRowElement::GetPreConditionStateList(const std::string& semantic)
{
    return PreConditionStateListOf(m_project, m_layer, m_row, semantic);
}

void TableRowElement::GetEcuStateTransitionListKey(const std::string& semantic, char* key)
{
    // Asks for the list first so that key and list agree: where the list is null, the key is the
    // empty text.
    const bool exists = GetEcuStateTransitionList(semantic) != nullptr;
    CopyCut(exists ? BoundedKey(EcuStateTransitionListKeyOf(m_project, m_layer, m_row, semantic), kTransitionKeyBytes)
                   : std::string(),
            key, kTransitionKeyBytes);
}

void TableRowElement::GetPreConditionStateListKey(const std::string& semantic, char* key)
{
    // Same rule as for the transition key, with the larger limit.
    const bool exists = GetPreConditionStateList(semantic) != nullptr;
    CopyCut(exists ? BoundedKey(PreConditionStateListKeyOf(m_project, m_layer, m_row, semantic), kPreConditionKeyBytes)
                   : std::string(),
            key, kPreConditionKeyBytes);
}

void TableRowElement::GetKey(ValueText* key)
{
    if (!key)
        return;
    key->type = KeyType();
    CopyCut(m_key, key->text, kTableKeyBytes);
}

TableElement::TableElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* table)
    : NamedElement<OdxTableElement>(TextsOf(table)), m_project(project), m_layer(layer), m_table(table)
{
}

TableElement* TableElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* table)
{
    return project.ElementFor<TableElement>(&layer, table,
                                            [&] { return project.Store().New<TableElement>(project, layer, table); });
}

const std::vector<TableRowElement*>& TableElement::Rows()
{
    m_rowsOnce.Call([this] {
        TableRowList* list = m_project.Store().Make<TableRowList>();
        for (const XmlNode* row : DataScope(m_project.Database(), m_layer).TableRows(m_table)) {
            if (row->ValueStr() != "TABLE-ROW") {
                LogDataDefect(m_table, "layer " + m_layer.ShortName() + ": a TABLE-ROW-REF of table " + ShortName() +
                              " names a " + ElementName(row) + ", ignored");
                continue;
            }
            TableRowElement* element = TableRowElement::For(m_project, m_layer, m_table, row);
            // A row refused for its short name stays out of m_rows as well, so GetKeyCount and the
            // list's GetCount remain equal.
            if (list->Add(element->ShortName(), element->KeyText(), element))
                m_rows.push_back(element);
        }
        // Stays null for a table without usable rows, so GetTableRowList answers null rather than
        // an empty list.
        if (!list->Empty())
            m_rowList = list;
    });
    return m_rows;
}

OdxTableRowList* TableElement::GetTableRowList()
{
    // Called for its effect: m_rowList is null until the rows have been read.
    Rows();
    return m_rowList;
}

const std::vector<TableElement::Connector>& TableElement::Connectors()
{
    m_connectorsOnce.Call([this] {
        const DataScope scope(m_project.Database(), m_layer);
        for (const XmlNode* connector :
             ElementsAt(m_table, "TABLE-DIAG-COMM-CONNECTORS/TABLE-DIAG-COMM-CONNECTOR")) {
            // A reference leading nowhere is dropped here, so the semantic lookups see usable
            // connectors alone: if the first of two with one SEMANTIC dangles, the second answers.
            const XmlNode* diagComm = scope.Referenced(connector, "DIAG-COMM", LayerItemKind::DiagComm);
            if (!diagComm)
                continue;
            if (!DiagComPrimitiveElement::IsPrimitive(diagComm)) {
                LogDataDefect(connector, "layer " + m_layer.ShortName() + ": TABLE-DIAG-COMM-CONNECTOR of table " + ShortName() +
                              " names a " + ElementName(diagComm) + ", ignored");
                continue;
            }
            m_connectors.push_back(Connector{ChildText(connector, "SEMANTIC"), diagComm});
        }
    });
    return m_connectors;
}

std::string TableElement::GetDiagComPrimitiveKey(const std::string& semantic)
{
    // Same walk and same exact match as GetDiagComPrimitiveByConnectorSemantic, so key and element
    // come from one connector.
    for (const Connector& connector : Connectors())
        if (connector.semantic == semantic)
            return ListKey(m_project.Database(), "DIAG-COMM", {connector.diagComm});
    return std::string();
}

OdxDiagComPrimitiveElement* TableElement::GetDiagComPrimitiveByConnectorSemantic(const std::string& semantic)
{
    for (const Connector& connector : Connectors())
        if (connector.semantic == semantic)
            return DiagComPrimitiveElement::For(m_project, m_layer, connector.diagComm);
    return nullptr;
}

std::vector<const XmlNode*> TableElement::ConnectedPrimitives()
{
    std::vector<const XmlNode*> primitives;
    // Two connectors may name one primitive under different semantics; it is taken once, at the
    // place where it is first met.
    for (const Connector& connector : Connectors())
        if (std::find(primitives.begin(), primitives.end(), connector.diagComm) == primitives.end())
            primitives.push_back(connector.diagComm);
    return primitives;
}

std::string TableElement::GetDiagComPrimitiveListKey()
{
    // Key and list both start from ConnectedPrimitives, hence from the same primitives in the same
    // order.
    return ListKey(m_project.Database(), "DIAG-COMMS", ConnectedPrimitives());
}

OdxNamedList* TableElement::GetDiagComPrimitiveList()
{
    return m_primitives.Get([this] {
        NamedList* list = m_project.Store().Make<NamedList>();
        for (const XmlNode* diagComm : ConnectedPrimitives())
            list->Add(ShortNameOf(diagComm), DiagComPrimitiveElement::For(m_project, m_layer, diagComm));
        return list;
    });
}

std::uint32_t TableElement::GetKeyCount()
{
    return static_cast<std::uint32_t>(Rows().size());
}

void TableElement::GetKeys(ValueTextArray* keys)
{
    if (!keys)
        return;
    // Set before the next check can return, so without `entries` the caller reads 0 and not an old
    // count.
    keys->count = 0;
    if (!keys->entries)
        return;
    // `entries` must have room for GetKeyCount() elements. The count serves as the index and is
    // then raised, so it ends as the number of rows.
    for (TableRowElement* row : Rows())
        row->GetKey(&keys->entries[keys->count++]);
}
}  // namespace engine
