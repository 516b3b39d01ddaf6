#pragma once
// A UI document file, parsed: the element tree it declares and its style sheet. Documents are XML:
//
//   <UI>
//     <Style> .marker { width: 15px; height: 15px; } </Style>
//     <VisualElement name="HUD" style="flex-direction: row; padding: 8px">
//       <Label name="Text_EnemyKill" text="0/1" class="marker"/>
//       <Button name="Button_NextLevel" text="Next"/>
//       <HudElement.HealthBar name="HPBar" width="120" height="14" fill-type="Horizontal"/>
//       <Instance template="HealthBar" name="bar"/>   (content/ui/resources/HealthBar.xml)
//     </VisualElement>
//   </UI>
//
// Tags are element type names (ElementRegistry); attributes are read by the type's traits. A <Style>
// directly under <UI> holds the document's rules (style_sheet.h); <Style layout="phone"> holds rules
// for another layout of the same elements (layout_variants.h). <Instance> builds a template from the
// application's resources as a "TemplateContainer" element. Parsed files are cached by path.
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/ui/layout_variants.h"
#include "engine/ui/style_sheet.h"
#include "engine/ui/visual_element.h"

namespace engine::ui {

class UIAsset {
  public:
    // The folder under content/ that holds the documents, and the templates' folder inside it.
    static constexpr const char* kFolder = "ui";
    static constexpr const char* kResourcesFolder = "ui/resources";

    // content/ui/<file>; null (and an error line) when it is missing or malformed.
    static std::shared_ptr<const UIAsset> Load(const std::string& file);
    // The template `name` from content/ui/resources/<name>.xml.
    static std::shared_ptr<const UIAsset> LoadTemplate(const std::string& name);
    // From text (tests, tools); `source` names it in messages.
    static std::shared_ptr<const UIAsset> FromString(std::string_view xml, std::string source);
    static void ResetForTests();  // forgets the cache

    // Builds the declared elements as the last children of `into`; false if any element failed.
    bool CloneTree(VisualElement& into) const;
    // Builds them under a new "TemplateContainer".
    std::shared_ptr<VisualElement> Instantiate() const;

    const std::string& source() const { return source_; }

  private:
    static std::shared_ptr<const UIAsset> Parse(std::string_view xml, std::string source);
    bool Build(const pugi::xml_node& node, VisualElement& parent) const;

    std::string source_;
    pugi::xml_document doc_;
    StyleSheet sheet_;
    std::shared_ptr<LayoutVariants> variants_;  // null without layout rules
};

}  // namespace engine::ui
