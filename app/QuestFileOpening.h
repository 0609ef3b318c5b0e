#pragma once

#include <string>
#include <vector>

class TMainForm;

// Opening quest files by name, beside "&Open Quest": the files named on the
// command line, quest files dropped on the frame, the "Recent Quests" list.
// All of them open through the frame's OpenQuestFile, each in its own window;
// one that fails shows its error box and the next still opens.

// Opens each of paths (made absolute) in the order given.
void OpenQuestFiles(TMainForm& frame, const std::vector<std::string>& paths);

// Makes the frame take dropped quest files and gives it and every quest
// window made from now on the "Recent Quests" list of iniFileName. The parts
// belong to the frame; the list is the one in use until the frame goes.
void InstallQuestFileOpening(TMainForm& frame, const std::string& iniFileName = "./Lantern.ini");
