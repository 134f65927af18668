/*
 * Builds the key chapter by looking up each catalogue window's template by id and joining the
 * rendered sections in catalogue order.
 */
#include "script_key_chapter.h"

#include "key_list.h"

namespace parlino::a11y {

std::string KeyChapterFromScript(const ResourceScript& script, std::vector<std::string>& missing) {
  std::string sections;
  int number = 0;
  for (const CatalogueEntry& entry : WindowCatalogue()) {
    // Counted before the lookup, so a window without a template leaves a gap in the numbering.
    ++number;
    const DialogTemplate* found = nullptr;
    for (const DialogTemplate& dialog : script.dialogs)
      if (dialog.id == entry.templateId)
        found = &dialog;
    if (found == nullptr) {
      missing.push_back("dialog " + std::to_string(entry.templateId) + " (" + entry.title + ")");
      continue;
    }
    sections += RenderWindowKeys(number, entry, DialogWindow(script, *found));
  }
  return RenderKeyChapterBody(sections);
}

}  // namespace parlino::a11y
