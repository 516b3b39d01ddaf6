/*
 * Reads UI documents from XML, keeps them parsed and builds element trees from them. Files and
 * templates come through a cache keyed by path, while FromString parses without it. CloneTree
 * hands the top-level nodes to Build, which creates an element per node and calls itself for the
 * children, or for a template's contents at an <Instance>. Depth and element budget are plain
 * globals shared by nested builds, so a build started inside another counts against the outermost
 * one's limits, and building belongs on one thread.
 */
#include "engine/ui/ui_asset.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/ui/element_factory.h"

namespace engine::ui {
namespace {

// Templates may hold templates (also through elements that build one, like a health bar), but not
// themselves without end: nesting is counted across all builds in progress. A template that holds
// itself twice stays within any depth and still doubles at every step, so the elements one outermost
// build makes are counted too; past either bound the whole build is refused with one error.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxElements = 10000;
int g_depth = 0;
// Counts the Build calls on the stack; the destructor takes the count back on each return path,
// including refusals.
struct DepthGuard {
    DepthGuard() { ++g_depth; }
    ~DepthGuard() { --g_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};
struct Budget {
    int builds = 0;  // CloneTree calls in progress, the outermost first
    size_t elements = 0;
    bool refused = false;  // the outermost build is refused; its error is written
};
Budget g_budget;

std::map<std::string, std::shared_ptr<const UIAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<const UIAsset>> cache;
    return cache;
}

std::shared_ptr<const UIAsset> LoadRelative(const std::string& relative, const char* what) {
    std::filesystem::path path;
    if (!Content::Resolve(relative, path)) {
        Log::Error(std::string("UI ") + what + " '" + relative + "' is not a path inside the content folder");
        return nullptr;
    }
    // Normalizing lets different spellings of a path, such as "a/../b.xml" and "b.xml", share one
    // entry. A hit returns before the file is opened, so later edits on disk are not picked up.
    const std::string key = path.lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(std::string("UI ") + what + " not found: " + relative);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto asset = UIAsset::FromString(text.str(), relative);
    // Failures are not cached: a broken file is read, and its error logged, again at the next
    // request.
    if (asset) Cache()[key] = asset;
    return asset;
}

// Every element's authored translation is where it starts: no slide in from the origin.
void SnapAll(VisualElement& e) {
    e.SnapTransition();
    for (VisualElement* c : e.Children()) SnapAll(*c);
}

}  // namespace

std::shared_ptr<const UIAsset> UIAsset::Load(const std::string& file) {
    return LoadRelative(std::string(kFolder) + "/" + file, "document");
}

// `name` comes without its extension, whereas Load takes the full file name.
std::shared_ptr<const UIAsset> UIAsset::LoadTemplate(const std::string& name) {
    return LoadRelative(std::string(kResourcesFolder) + "/" + name + ".xml", "template");
}

std::shared_ptr<const UIAsset> UIAsset::FromString(std::string_view xml, std::string source) {
    return Parse(xml, std::move(source));
}

// Drops only the cache's references; assets that callers still hold stay alive.
void UIAsset::ResetForTests() {
    Cache().clear();
}

std::shared_ptr<const UIAsset> UIAsset::Parse(std::string_view xml, std::string source) {
    auto asset = std::shared_ptr<UIAsset>(new UIAsset());
    asset->source_ = std::move(source);
    // load_buffer parses a private copy, so `xml` need not outlive this call.
    const pugi::xml_parse_result parsed = asset->doc_.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Log::Error("UI " + asset->source_ + ": not readable XML at byte " + std::to_string(parsed.offset) +
                   ": " + parsed.description());
        return nullptr;
    }
    const pugi::xml_node root = asset->doc_.document_element();
    if (std::string_view(root.name()) != "UI") {
        Log::Error("UI " + asset->source_ + ": the root element must be <UI>, not <" + root.name() + ">");
        return nullptr;
    }
    // Problems in a style sheet are only warned about and the document still loads. A missing
    // layout attribute reads as empty, so both cases go to the common sheet.
    for (const pugi::xml_node& style : root.children("Style")) {
        std::string problems;
        const std::string_view layout = style.attribute("layout").value();
        if (layout.empty()) {
            asset->sheet_.Parse(style.child_value(), problems);
        } else {
            // Stays null for documents without layout rules, which Build relies on to skip the
            // layout step.
            if (!asset->variants_) asset->variants_ = std::make_shared<LayoutVariants>();
            // A document names a few layouts; a file that names more is not made into more sheets.
            if (asset->variants_->Find(layout) || asset->variants_->count() < LayoutVariants::kMaxLayouts)
                asset->variants_->RulesOf(layout).Parse(style.child_value(), problems);
            else
                problems += "more than " + std::to_string(LayoutVariants::kMaxLayouts) +
                            " layouts; the rules of layout '" + std::string(layout) + "' are left out";
        }
        if (!problems.empty()) Log::Warning("UI " + asset->source_ + ": style sheet: " + problems);
    }
    return asset;
}

bool UIAsset::CloneTree(VisualElement& into) const {
    // Only the outermost call sees zero here and starts a fresh budget, with itself already
    // counted as 1. Nested calls just raise the count.
    if (g_budget.builds++ == 0) g_budget = {1, 0, false};
    // Children present before the call are spared if the build is refused.
    const size_t kept = into.Children().size();
    bool ok = true;
    for (const pugi::xml_node& child : doc_.document_element().children())
        if (child.type() == pugi::node_element && !g_budget.refused) ok = Build(child, into) && ok;
    const bool outermost = --g_budget.builds == 0;
    if (outermost && g_budget.refused) {
        // Nothing of a refused document stays.
        const std::vector<VisualElement*> children = into.Children();
        // Walks a copy of the list, since Remove changes the original. Nested builds leave their
        // partial trees alone; they go when the outermost build clears its own children.
        for (size_t i = kept; i < children.size(); ++i) into.Remove(*children[i]);
        return false;
    }
    for (VisualElement* c : into.Children()) SnapAll(*c);
    return ok && !g_budget.refused;
}

// Hands back a container even when building fails: it holds whatever could be built, or nothing if
// this was the outermost build and it was refused.
std::shared_ptr<VisualElement> UIAsset::Instantiate() const {
    auto container = std::make_shared<VisualElement>();
    container->SetTypeName("TemplateContainer");
    CloneTree(*container);
    return container;
}

// Returns false if anything at or below `node` failed, yet keeps the parts that worked. The
// recursive call stands before "&& ok" so that one failure doesn't skip the siblings after it.
bool UIAsset::Build(const pugi::xml_node& node, VisualElement& parent) const {
    const std::string_view tag = node.name();
    if (tag == "Style") return true;  // read at load
    const DepthGuard guard;
    if (g_budget.refused) return false;
    // The guard has already counted this node, so 64 nested levels pass and the 65th is refused;
    // likewise element 10000 passes and 10001 does not.
    if (g_depth > kMaxDepth || ++g_budget.elements > kMaxElements) {
        // Once this is set, further Build calls return at the check above, which keeps the log to
        // one error.
        g_budget.refused = true;
        Log::Error("UI " + source_ + ": " +
                   (g_depth > kMaxDepth ? "elements nest deeper than " + std::to_string(kMaxDepth)
                                        : "the document builds more than " + std::to_string(kMaxElements) +
                                              " elements") +
                   " (a template that holds itself?); the document is refused");
        return false;
    }
    AttributeBag bag;
    for (const pugi::xml_attribute& a : node.attributes()) bag.Set(a.name(), a.value());
    const CreationContext cc{source_, &sheet_};

    std::shared_ptr<VisualElement> element;
    if (tag == "Instance") {
        std::string name;
        bag.TryGet("template", name);
        AttributeBag own;  // the container's own attributes
        for (const auto& [k, v] : bag.values())
            if (k != "template") own.Set(k, v);
        element = ElementRegistry::Create("TemplateContainer", own, cc);
        auto asset = LoadTemplate(name);
        // The container has not been added yet, so a template that fails to load leaves nothing in
        // `parent`.
        if (!asset) return false;
        bool ok = true;
        // Running Build on `asset` gives the contents the template's own sheet, source name and
        // layouts, while the container was created with this document's. Nodes written inside the
        // <Instance> tag itself are not built.
        for (const pugi::xml_node& child : asset->doc_.document_element().children())
            if (child.type() == pugi::node_element) ok = asset->Build(child, *element) && ok;
        parent.Add(element);
        return ok;
    }
    element = ElementRegistry::Create(tag, bag, cc);
    // An unknown tag loses its whole subtree, but its siblings are still built.
    if (!element) {
        Log::Error("UI " + source_ + ": unknown element type <" + std::string(tag) + ">");
        return false;
    }
    parent.Add(element);
    // Comes right after creation, so the style handed over is the element's starting one, before
    // its children are built.
    if (variants_ && variants_->AnyMatches(*element))
        element->SetLayouts(std::make_shared<const ElementLayouts>(ElementLayouts{variants_, element->style()}));
    bool ok = true;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) ok = Build(child, *element) && ok;
    return ok;
}

}  // namespace engine::ui
