#include "levels/LevelEditor.h"

// The level editor is not built yet: it loads and saves nothing and its frame
// draws nothing; the main loop still shows its back button.

void LevelEditor::LoadCustomLevels() {}
void LevelEditor::EditorFrame() {}
void LevelEditor::SaveCustomLevels() {}
