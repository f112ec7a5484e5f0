// The card messages in the five languages: per key a null-ended list of
// Shift-JIS lines. Leading full-width spaces centre a line in the window,
// the full-width solidus separates the yes and no choices, and accented
// letters are the font's escape pairs. Comments show each line as read.
#include "frontend/pset05.h"

namespace {

const char* const mc_msg_en_0[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Select a MEMORY CARD slot to",  // 　　　　　Select a MEMORY CARD slot to
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40save game options data.",  // 　　　　　save game options data.
    nullptr,
};
const char* const mc_msg_en_1[] = {
    "Now checking...Do not switch off the console or",  // Now checking...Do not switch off the console or
    "remove the memory card (PS2).",  // remove the memory card (PS2).
    nullptr,
};
const char* const mc_msg_en_2[] = {
    " \x81\x40\x81\x40\x81\x40\x81\x40No memory card (PS2) inserted",  //  　　　　No memory card (PS2) inserted
    "\x81\x40\x81\x40\x81\x40\x81\x40 in either MEMORY CARD slot.",  // 　　　　 in either MEMORY CARD slot.
    nullptr,
};
const char* const mc_msg_en_3[] = {
    "\x81\x40\x81\x40Insufficient space on memory card (PS2).",  // 　　Insufficient space on memory card (PS2).
    "\x81\x40\x81\x40" "At least 150 KB of free space are",  // 　　At least 150 KB of free space are
    "\x81\x40\x81\x40required to save data.",  // 　　required to save data.
    nullptr,
};
const char* const mc_msg_en_4[] = {
    "\x81\x40\x81\x40Insufficient space on memory card (PS2).",  // 　　Insufficient space on memory card (PS2).
    "\x81\x40\x81\x40" "At least 150 KB of free space are",  // 　　At least 150 KB of free space are
    "\x81\x40\x81\x40required to save data.",  // 　　required to save data.
    nullptr,
};
const char* const mc_msg_en_5[] = {
    "memory card (PS2)",  // memory card (PS2)
    "in the MEMORY CARD slot 1 is unformatted.",  // in the MEMORY CARD slot 1 is unformatted.
    "Format it ? \x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // Format it ? 　　　　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_6[] = {
    "memory card (PS2)",  // memory card (PS2)
    "in the MEMORY CARD slot 2 is unformatted.",  // in the MEMORY CARD slot 2 is unformatted.
    "Format it ? \x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // Format it ? 　　　　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_7[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ok to overwrite ?",  // 　　　　　　　Ok to overwrite ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_8[] = {
    "\x81\x40\x81\x40\x81\x40 Ok to overwrite game options data ?",  // 　　　 Ok to overwrite game options data ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40 Ok to save game options data ?",  // 　　　　 Ok to save game options data ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_10[] = {
    "\x81\x40\x81\x40\x81\x40Now formatting...",  // 　　　Now formatting...
    "\x81\x40\x81\x40\x81\x40" "Do not switch off the console or",  // 　　　Do not switch off the console or
    "\x81\x40\x81\x40\x81\x40remove the memory card (PS2).",  // 　　　remove the memory card (PS2).
    nullptr,
};
const char* const mc_msg_en_11[] = {
    "\x81\x40\x81\x40\x81\x40Now saving...",  // 　　　Now saving...
    "\x81\x40\x81\x40\x81\x40" "Do not switch off the console or",  // 　　　Do not switch off the console or
    "\x81\x40\x81\x40\x81\x40remove the memory card (PS2).",  // 　　　remove the memory card (PS2).
    nullptr,
};
const char* const mc_msg_en_12[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Save failed.",  // 　　　　　　　　　 Save failed.
    nullptr,
};
const char* const mc_msg_en_13[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Save complete.",  // 　　　　　　　　　Save complete.
    nullptr,
};
const char* const mc_msg_en_14[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Select a file to save to.",  // 　　　　　 Select a file to save to.
    "",  // 
    nullptr,
};
const char* const mc_msg_en_15[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Select a MEMORY CARD slot to",  // 　　　　　Select a MEMORY CARD slot to
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40load game options data from.",  // 　　　　　load game options data from.
    nullptr,
};
const char* const mc_msg_en_16[] = {
    "\x81\x40\x81\x40 No game options data on memory card (PS2)",  // 　　 No game options data on memory card (PS2)
    "\x81\x40\x81\x40 in MEMORY CARD slot 1.",  // 　　 in MEMORY CARD slot 1.
    nullptr,
};
const char* const mc_msg_en_17[] = {
    "\x81\x40\x81\x40 No game options data on memory card (PS2)",  // 　　 No game options data on memory card (PS2)
    "\x81\x40\x81\x40 in MEMORY CARD slot 2.",  // 　　 in MEMORY CARD slot 2.
    nullptr,
};
const char* const mc_msg_en_18[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 No mission data.",  // 　　　　　　　　 No mission data.
    nullptr,
};
const char* const mc_msg_en_19[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40  OK to load ?",  // 　　　　　　　  OK to load ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_20[] = {
    "\x81\x40\x81\x40\x81\x40  OK to load game options data ?",  // 　　　  OK to load game options data ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Yes\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　Yes　／　No
    nullptr,
};
const char* const mc_msg_en_21[] = {
    "\x81\x40\x81\x40\x81\x40Now loading...",  // 　　　Now loading...
    "\x81\x40\x81\x40\x81\x40" "Do not switch off the console or",  // 　　　Do not switch off the console or
    "\x81\x40\x81\x40\x81\x40remove the memory card (PS2).",  // 　　　remove the memory card (PS2).
    nullptr,
};
const char* const mc_msg_en_22[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Load failed.",  // 　　　　　　　　　 Load failed.
    nullptr,
};
const char* const mc_msg_en_23[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Load complete.",  // 　　　　　　　　　Load complete.
    nullptr,
};
const char* const mc_msg_en_24[] = {
    "memory card (PS2)",  // memory card (PS2)
    "in the MEMORY CARD slot 1 is unformatted.",  // in the MEMORY CARD slot 1 is unformatted.
    nullptr,
};
const char* const mc_msg_en_25[] = {
    "memory card (PS2)",  // memory card (PS2)
    "in the MEMORY CARD slot 2 is unformatted.",  // in the MEMORY CARD slot 2 is unformatted.
    nullptr,
};
const char* const mc_msg_en_26[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Select a MEMORY CARD slot to",  // 　　　　　Select a MEMORY CARD slot to
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40load mission data.",  // 　　　　　load mission data.
    nullptr,
};
const char* const mc_msg_en_27[] = {
    "\x81\x40\x81\x40 \x81\x40\x81\x40\x81\x40\x81\x40Select a file to load.",  // 　　 　　　　Select a file to load.
    "",  // 
    nullptr,
};
const char* const mc_msg_en_28[] = {
    "\x81\x40\x81\x40\x81\x40Select a MEMORY CARD slot to",  // 　　　Select a MEMORY CARD slot to
    "\x81\x40\x81\x40\x81\x40use to autosave game options data to.",  // 　　　use to autosave game options data to.
    nullptr,
};
const char* const mc_msg_en_29[] = {
    "Game options data will be automatically saved to",  // Game options data will be automatically saved to
    "memory card (PS2) in the MEMORY CARD slot 1.",  // memory card (PS2) in the MEMORY CARD slot 1.
    nullptr,
};
const char* const mc_msg_en_30[] = {
    "Game options data will be automatically saved to",  // Game options data will be automatically saved to
    "memory card (PS2) in the MEMORY CARD slot 2.",  // memory card (PS2) in the MEMORY CARD slot 2.
    nullptr,
};
const char* const mc_msg_en_31[] = {
    "\x81\x40\x81\x40 Now checking memory card (PS2)...",  // 　　 Now checking memory card (PS2)...
    "\x81\x40\x81\x40 Do not switch off the console or",  // 　　 Do not switch off the console or
    "\x81\x40\x81\x40 remove the memory card (PS2).",  // 　　 remove the memory card (PS2).
    nullptr,
};
const char* const mc_msg_en_32[] = {
    "\x81\x40 No memory card (PS2)",  // 　 No memory card (PS2)
    "\x81\x40 inserted in the MEMORY CARD slot 1.",  // 　 inserted in the MEMORY CARD slot 1.
    "\x81\x40 Autosave function will be turned off.",  // 　 Autosave function will be turned off.
    nullptr,
};
const char* const mc_msg_en_33[] = {
    "\x81\x40 No memory card (PS2)",  // 　 No memory card (PS2)
    "\x81\x40 inserted in the MEMORY CARD slot 2.",  // 　 inserted in the MEMORY CARD slot 2.
    "\x81\x40 Autosave function will be turned off.",  // 　 Autosave function will be turned off.
    nullptr,
};
const char* const mc_msg_en_34[] = {
    "\x81\x40memory card (PS2)",  // 　memory card (PS2)
    "\x81\x40in the MEMORY CARD slot 1 has been replaced.",  // 　in the MEMORY CARD slot 1 has been replaced.
    "\x81\x40" "Autosave function will be turned off.",  // 　Autosave function will be turned off.
    nullptr,
};
const char* const mc_msg_en_35[] = {
    "\x81\x40memory card (PS2)",  // 　memory card (PS2)
    "\x81\x40in the MEMORY CARD slot 2 has been replaced.",  // 　in the MEMORY CARD slot 2 has been replaced.
    "\x81\x40" "Autosave function will be turned off.",  // 　Autosave function will be turned off.
    nullptr,
};
const char* const mc_msg_en_36[] = {
    "\x81\x40\x81\x40 Autosave failed.",  // 　　 Autosave failed.
    "\x81\x40\x81\x40 Autosave function will be turned off.",  // 　　 Autosave function will be turned off.
    nullptr,
};
const char* const mc_msg_en_37[] = {
    "\x81\x40\x81\x40 Autosave function will be turned off.",  // 　　 Autosave function will be turned off.
    nullptr,
};
const char* const mc_msg_en_38[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Autosave complete.",  // 　　　　　　　Autosave complete.
    nullptr,
};
const char* const mc_msg_en_39[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Select a MEMORY CARD slot to",  // 　　　　　Select a MEMORY CARD slot to
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40save mission data.",  // 　　　　　save mission data.
    nullptr,
};
const char* const* const mc_msg_en[40] = {
    mc_msg_en_0, mc_msg_en_1, mc_msg_en_2, mc_msg_en_3, mc_msg_en_4, mc_msg_en_5, mc_msg_en_6, mc_msg_en_7, mc_msg_en_8, mc_msg_en_9, mc_msg_en_10, mc_msg_en_11, mc_msg_en_12, mc_msg_en_13, mc_msg_en_14, mc_msg_en_15, mc_msg_en_16, mc_msg_en_17, mc_msg_en_18, mc_msg_en_19, mc_msg_en_20, mc_msg_en_21, mc_msg_en_22, mc_msg_en_23, mc_msg_en_24, mc_msg_en_25, mc_msg_en_26, mc_msg_en_27, mc_msg_en_28, mc_msg_en_29, mc_msg_en_30, mc_msg_en_31, mc_msg_en_32, mc_msg_en_33, mc_msg_en_34, mc_msg_en_35, mc_msg_en_36, mc_msg_en_37, mc_msg_en_38, mc_msg_en_39,
};
const char* const mc_msg_fr_0[] = {
    "\x81\x40\x81\x40S$Glectionnez une fente MEMORY CARD pour",  // 　　S$Glectionnez une fente MEMORY CARD pour
    "\x81\x40\x81\x40\x81\x40\x81\x40sauvegarder les options de jeu.",  // 　　　　sauvegarder les options de jeu.
    nullptr,
};
const char* const mc_msg_fr_1[] = {
    "V$Grification...N'$Gteignez pas la console et",  // V$Grification...N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_fr_2[] = {
    "\x81\x40\x81\x40\x81\x40" "Aucune memory card (PS2) ins$Gr$Ge",  // 　　　Aucune memory card (PS2) ins$Gr$Ge
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "dans les fentes MEMORY CARD.",  // 　　　　　dans les fentes MEMORY CARD.
    nullptr,
};
const char* const mc_msg_fr_3[] = {
    "\x81\x40" "Espace insuffisant sur la memory card (PS2).",  // 　Espace insuffisant sur la memory card (PS2).
    "\x81\x40\x81\x40\x81\x40" "150 Ko d'espace libre au moins sont",  // 　　　150 Ko d'espace libre au moins sont
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40requis pour sauvegarder.",  // 　　　　　　requis pour sauvegarder.
    nullptr,
};
const char* const mc_msg_fr_4[] = {
    "\x81\x40" "Espace insuffisant sur la memory card (PS2).",  // 　Espace insuffisant sur la memory card (PS2).
    "\x81\x40\x81\x40\x81\x40" "150 Ko d'espace libre au moins sont",  // 　　　150 Ko d'espace libre au moins sont
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40requis pour sauvegarder.",  // 　　　　　　requis pour sauvegarder.
    nullptr,
};
const char* const mc_msg_fr_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la fente",  // 　　　　La memory card (PS2) de la fente
    "\x81\x40\x81\x40\x81\x40MEMORY CARD 1 n'est pas format$Ge.",  // 　　　MEMORY CARD 1 n'est pas format$Ge.
    "Formater ?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // Formater ?　　　　　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_6[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la fente",  // 　　　　La memory card (PS2) de la fente
    "\x81\x40\x81\x40\x81\x40MEMORY CARD 2 n'est pas format$Ge.",  // 　　　MEMORY CARD 2 n'est pas format$Ge.
    "Formater ?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // Formater ?　　　　　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_7[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Ecraser les donn$Ges ?",  // 　　　　　　Ecraser les donn$Ges ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_8[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Ecraser les options de jeu ?",  // 　　　　　Ecraser les options de jeu ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Sauvegarder les options de jeu ?",  // 　　　　Sauvegarder les options de jeu ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_10[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Formatage en cours...",  // 　　　　　　Formatage en cours...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_fr_11[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Sauvegarde en cours...",  // 　　　　　　Sauvegarde en cours...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_fr_12[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Echec de la sauvegarde.",  // 　　　　　　Echec de la sauvegarde.
    nullptr,
};
const char* const mc_msg_fr_13[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Sauvegarde termin$Ge.",  // 　　　　　　Sauvegarde termin$Ge.
    nullptr,
};
const char* const mc_msg_fr_14[] = {
    "\x81\x40\x81\x40\x81\x40" "Choisissez un fichier de sauvegarde.",  // 　　　Choisissez un fichier de sauvegarde.
    "",  // 
    nullptr,
};
const char* const mc_msg_fr_15[] = {
    "\x81\x40\x81\x40\x81\x40S$Glectionnez une fente MEMORY CARD",  // 　　　S$Glectionnez une fente MEMORY CARD
    "\x81\x40\x81\x40\x81\x40\x81\x40pour charger les options de jeu.",  // 　　　　pour charger les options de jeu.
    nullptr,
};
const char* const mc_msg_fr_16[] = {
    "Aucune option de jeu sur la memory card (PS2)",  // Aucune option de jeu sur la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la fente MEMORY CARD 1.",  // 　　　　　de la fente MEMORY CARD 1.
    nullptr,
};
const char* const mc_msg_fr_17[] = {
    "Aucune option de jeu sur la memory card (PS2)",  // Aucune option de jeu sur la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la fente MEMORY CARD 2.",  // 　　　　　de la fente MEMORY CARD 2.
    nullptr,
};
const char* const mc_msg_fr_18[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Pas de donn$Ges de mission.",  // 　　　　　Pas de donn$Ges de mission.
    nullptr,
};
const char* const mc_msg_fr_19[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Charger ?",  // 　　　　　　　　　　Charger ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_20[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Charger les options de jeu ?",  // 　　　　　Charger les options de jeu ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const mc_msg_fr_21[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Chargement en cours...",  // 　　　　　　Chargement en cours...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_fr_22[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Echec du chargement.",  // 　　　　　　　Echec du chargement.
    nullptr,
};
const char* const mc_msg_fr_23[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Chargement termin$G.",  // 　　　　　　　Chargement termin$G.
    nullptr,
};
const char* const mc_msg_fr_24[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la fente",  // 　　　　La memory card (PS2) de la fente
    "\x81\x40\x81\x40\x81\x40MEMORY CARD 1 n'est pas format$Ge.",  // 　　　MEMORY CARD 1 n'est pas format$Ge.
    nullptr,
};
const char* const mc_msg_fr_25[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la fente",  // 　　　　La memory card (PS2) de la fente
    "\x81\x40\x81\x40\x81\x40MEMORY CARD 2 n'est pas format$Ge.",  // 　　　MEMORY CARD 2 n'est pas format$Ge.
    nullptr,
};
const char* const mc_msg_fr_26[] = {
    "\x81\x40\x81\x40\x81\x40S$Glectionnez une fente MEMORY CARD",  // 　　　S$Glectionnez une fente MEMORY CARD
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40pour charger les donn$Ges",  // 　　　　　　pour charger les donn$Ges
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de mission.",  // 　　　　　　　　　de mission.
    nullptr,
};
const char* const mc_msg_fr_27[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Choisissez un fichier $A charger.",  // 　　　　Choisissez un fichier $A charger.
    "",  // 
    nullptr,
};
const char* const mc_msg_fr_28[] = {
    "\x81\x40\x81\x40S$Glectionnez la fente MEMORY CARD pour",  // 　　S$Glectionnez la fente MEMORY CARD pour
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40la sauvegarde automatique",  // 　　　　　　la sauvegarde automatique
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "des options de jeu.",  // 　　　　　　　des options de jeu.
    nullptr,
};
const char* const mc_msg_fr_29[] = {
    "\x81\x40\x81\x40Les options de jeu seront sauvegard$Ges",  // 　　Les options de jeu seront sauvegard$Ges
    "\x81\x40\x81\x40" "automatiquement sur la memory card (PS2)",  // 　　automatiquement sur la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la fente MEMORY CARD 1.",  // 　　　　　de la fente MEMORY CARD 1.
    nullptr,
};
const char* const mc_msg_fr_30[] = {
    "\x81\x40\x81\x40Les options de jeu seront sauvegard$Ges",  // 　　Les options de jeu seront sauvegard$Ges
    "\x81\x40\x81\x40" "automatiquement sur la memory card (PS2)",  // 　　automatiquement sur la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la fente MEMORY CARD 2.",  // 　　　　　de la fente MEMORY CARD 2.
    nullptr,
};
const char* const mc_msg_fr_31[] = {
    "\x81\x40\x81\x40V$Grification de la memory card (PS2)...",  // 　　V$Grification de la memory card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_fr_32[] = {
    "\x81\x40\x81\x40\x81\x40" "Aucune memory card (PS2) ins$Gr$Ge",  // 　　　Aucune memory card (PS2) ins$Gr$Ge
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "dans la fente MEMORY CARD 1.",  // 　　　　　dans la fente MEMORY CARD 1.
    "\x81\x40\x81\x40\x81\x40Sauvegarde automatique d$Gsactiv$Ge.",  // 　　　Sauvegarde automatique d$Gsactiv$Ge.
    nullptr,
};
const char* const mc_msg_fr_33[] = {
    "\x81\x40\x81\x40\x81\x40" "Aucune memory card (PS2) ins$Gr$Ge",  // 　　　Aucune memory card (PS2) ins$Gr$Ge
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "dans la fente MEMORY CARD 2.",  // 　　　　　dans la fente MEMORY CARD 2.
    "\x81\x40\x81\x40\x81\x40Sauvegarde automatique d$Gsactiv$Ge.",  // 　　　Sauvegarde automatique d$Gsactiv$Ge.
    nullptr,
};
const char* const mc_msg_fr_34[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la fente",  // 　　　　La memory card (PS2) de la fente
    "\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD 1 a $Gt$G remplac$Ge.",  // 　　　　MEMORY CARD 1 a $Gt$G remplac$Ge.
    "\x81\x40\x81\x40\x81\x40Sauvegarde automatique d$Gsactiv$Ge.",  // 　　　Sauvegarde automatique d$Gsactiv$Ge.
    nullptr,
};
const char* const mc_msg_fr_35[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la fente",  // 　　　　La memory card (PS2) de la fente
    "\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD 2 a $Gt$G remplac$Ge.",  // 　　　　MEMORY CARD 2 a $Gt$G remplac$Ge.
    "\x81\x40\x81\x40\x81\x40Sauvegarde automatique d$Gsactiv$Ge.",  // 　　　Sauvegarde automatique d$Gsactiv$Ge.
    nullptr,
};
const char* const mc_msg_fr_36[] = {
    "\x81\x40\x81\x40\x81\x40" "Echec de la sauvegarde automatique.",  // 　　　Echec de la sauvegarde automatique.
    "\x81\x40\x81\x40\x81\x40Sauvegarde automatique d$Gsactiv$Ge.",  // 　　　Sauvegarde automatique d$Gsactiv$Ge.
    nullptr,
};
const char* const mc_msg_fr_37[] = {
    "\x81\x40\x81\x40\x81\x40Sauvegarde automatique d$Gsactiv$Ge.",  // 　　　Sauvegarde automatique d$Gsactiv$Ge.
    nullptr,
};
const char* const mc_msg_fr_38[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Sauvegarde automatique termin$Ge.",  // 　　　　Sauvegarde automatique termin$Ge.
    nullptr,
};
const char* const mc_msg_fr_39[] = {
    "\x81\x40\x81\x40\x81\x40S$Glectionnez une fente MEMORY CARD",  // 　　　S$Glectionnez une fente MEMORY CARD
    "\x81\x40\x81\x40\x81\x40\x81\x40pour sauvegarder les donn$Ges",  // 　　　　pour sauvegarder les donn$Ges
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de mission.",  // 　　　　　　　　　de mission.
    nullptr,
};
const char* const* const mc_msg_fr[40] = {
    mc_msg_fr_0, mc_msg_fr_1, mc_msg_fr_2, mc_msg_fr_3, mc_msg_fr_4, mc_msg_fr_5, mc_msg_fr_6, mc_msg_fr_7, mc_msg_fr_8, mc_msg_fr_9, mc_msg_fr_10, mc_msg_fr_11, mc_msg_fr_12, mc_msg_fr_13, mc_msg_fr_14, mc_msg_fr_15, mc_msg_fr_16, mc_msg_fr_17, mc_msg_fr_18, mc_msg_fr_19, mc_msg_fr_20, mc_msg_fr_21, mc_msg_fr_22, mc_msg_fr_23, mc_msg_fr_24, mc_msg_fr_25, mc_msg_fr_26, mc_msg_fr_27, mc_msg_fr_28, mc_msg_fr_29, mc_msg_fr_30, mc_msg_fr_31, mc_msg_fr_32, mc_msg_fr_33, mc_msg_fr_34, mc_msg_fr_35, mc_msg_fr_36, mc_msg_fr_37, mc_msg_fr_38, mc_msg_fr_39,
};
const char* const mc_msg_de_0[] = {
    "\x81\x40\x81\x40W$Phle einen MEMORY CARD-Steckplatz, um",  // 　　W$Phle einen MEMORY CARD-Steckplatz, um
    "\x81\x40\x81\x40\x81\x40\x81\x40" "die Spieloptionen zu speichern.",  // 　　　　die Spieloptionen zu speichern.
    nullptr,
};
const char* const mc_msg_de_1[] = {
    "\x81\x40\x81\x40Pr$Tfe...Konsole nicht ausschalten und",  // 　　Pr$Tfe...Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const mc_msg_de_2[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40In keinem MEMORY CARD-Steckplatz",  // 　　　　In keinem MEMORY CARD-Steckplatz
    "\x81\x40\x81\x40\x81\x40\x81\x40steckt eine Memory Card (PS2).",  // 　　　　steckt eine Memory Card (PS2).
    nullptr,
};
const char* const mc_msg_de_3[] = {
    "\x81\x40\x81\x40Nicht gen$Tgend freier Speicher auf der",  // 　　Nicht gen$Tgend freier Speicher auf der
    "\x81\x40\x81\x40\x81\x40\x81\x40Memory Card (PS2). Zum Speichern",  // 　　　　Memory Card (PS2). Zum Speichern
    "\x81\x40\x81\x40\x81\x40\x81\x40werden mindestens 150 KB freier",  // 　　　　werden mindestens 150 KB freier
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Speicher ben$Stigt.",  // 　　　　　　　Speicher ben$Stigt.
    nullptr,
};
const char* const mc_msg_de_4[] = {
    "\x81\x40\x81\x40Nicht gen$Tgend freier Speicher auf der",  // 　　Nicht gen$Tgend freier Speicher auf der
    "\x81\x40\x81\x40\x81\x40\x81\x40Memory Card (PS2). Zum Speichern",  // 　　　　Memory Card (PS2). Zum Speichern
    "\x81\x40\x81\x40\x81\x40\x81\x40werden mindestens 150 KB freier",  // 　　　　werden mindestens 150 KB freier
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Speicher ben$Stigt.",  // 　　　　　　　Speicher ben$Stigt.
    nullptr,
};
const char* const mc_msg_de_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Die Memory Card (PS2) im",  // 　　　　　　Die Memory Card (PS2) im
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD-Steckplatz 1",  // 　　　　　　MEMORY CARD-Steckplatz 1
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40ist nicht formatiert.",  // 　　　　　　ist nicht formatiert.
    "Formatieren ?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // Formatieren ?　　　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_6[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Die Memory Card (PS2) im",  // 　　　　　　Die Memory Card (PS2) im
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD-Steckplatz 2",  // 　　　　　　MEMORY CARD-Steckplatz 2
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40ist nicht formatiert.",  // 　　　　　　ist nicht formatiert.
    "Formatieren ?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // Formatieren ?　　　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_7[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40&Gberschreiben ?",  // 　　　　　　　　&Gberschreiben ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_8[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Spieloptionen $Tberschreiben ?",  // 　　　　Spieloptionen $Tberschreiben ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Spieloptionen speichern ?",  // 　　　　　　Spieloptionen speichern ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_10[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Formatiere...",  // 　　　　　　　　Formatiere...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const mc_msg_de_11[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Speichere...",  // 　　　　　　　　　Speichere...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const mc_msg_de_12[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Speichern fehlgeschlagen.",  // 　　　　　　Speichern fehlgeschlagen.
    nullptr,
};
const char* const mc_msg_de_13[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Speichern abgeschlossen.",  // 　　　　　　Speichern abgeschlossen.
    nullptr,
};
const char* const mc_msg_de_14[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40W$Phle eine Datei zum Speichern.",  // 　　　　W$Phle eine Datei zum Speichern.
    "",  // 
    nullptr,
};
const char* const mc_msg_de_15[] = {
    "\x81\x40\x81\x40W$Phle einen MEMORY CARD-Steckplatz, um",  // 　　W$Phle einen MEMORY CARD-Steckplatz, um
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "die Spieloptionen zu laden.",  // 　　　　　die Spieloptionen zu laden.
    nullptr,
};
const char* const mc_msg_de_16[] = {
    "Keine Spieloptionen auf der Memory Card (PS2)",  // Keine Spieloptionen auf der Memory Card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40im MEMORY CARD-Steckplatz 1.",  // 　　　　　im MEMORY CARD-Steckplatz 1.
    nullptr,
};
const char* const mc_msg_de_17[] = {
    "Keine Spieloptionen auf der Memory Card (PS2)",  // Keine Spieloptionen auf der Memory Card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40im MEMORY CARD-Steckplatz 2.",  // 　　　　　im MEMORY CARD-Steckplatz 2.
    nullptr,
};
const char* const mc_msg_de_18[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Keine Missionsdaten.",  // 　　　　　　　Keine Missionsdaten.
    nullptr,
};
const char* const mc_msg_de_19[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Laden ?",  // 　　　　　　　　　　Laden ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_20[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Spieloptionen laden ?",  // 　　　　　　Spieloptionen laden ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const mc_msg_de_21[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Lade...",  // 　　　　　　　　　　Lade...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const mc_msg_de_22[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Laden fehlgeschlagen.",  // 　　　　　　Laden fehlgeschlagen.
    nullptr,
};
const char* const mc_msg_de_23[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Laden abgeschlossen.",  // 　　　　　　　Laden abgeschlossen.
    nullptr,
};
const char* const mc_msg_de_24[] = {
    "\x81\x40\x81\x40" "Die Memory Card (PS2) im MEMORY CARD-",  // 　　Die Memory Card (PS2) im MEMORY CARD-
    "\x81\x40\x81\x40\x81\x40Steckplatz 1 ist nicht formatiert.",  // 　　　Steckplatz 1 ist nicht formatiert.
    nullptr,
};
const char* const mc_msg_de_25[] = {
    "\x81\x40\x81\x40" "Die Memory Card (PS2) im MEMORY CARD-",  // 　　Die Memory Card (PS2) im MEMORY CARD-
    "\x81\x40\x81\x40\x81\x40Steckplatz 2 ist nicht formatiert.",  // 　　　Steckplatz 2 ist nicht formatiert.
    nullptr,
};
const char* const mc_msg_de_26[] = {
    "\x81\x40\x81\x40W$Phle einen MEMORY CARD-Steckplatz, um",  // 　　W$Phle einen MEMORY CARD-Steckplatz, um
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Missionsdaten zu laden.",  // 　　　　　　Missionsdaten zu laden.
    nullptr,
};
const char* const mc_msg_de_27[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40W$Phle eine Datei zum Laden.",  // 　　　　　W$Phle eine Datei zum Laden.
    "",  // 
    nullptr,
};
const char* const mc_msg_de_28[] = {
    "\x81\x40\x81\x40W$Phle den MEMORY CARD-Steckplatz f$Tr",  // 　　W$Phle den MEMORY CARD-Steckplatz f$Tr
    "das automatische Speichern der Spieloptionen.",  // das automatische Speichern der Spieloptionen.
    nullptr,
};
const char* const mc_msg_de_29[] = {
    "\x81\x40" "Die Spieloptionen werden automatisch auf der",  // 　Die Spieloptionen werden automatisch auf der
    "Memory Card (PS2) im MEMORY CARD-Steckplatz 1",  // Memory Card (PS2) im MEMORY CARD-Steckplatz 1
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40gespeichert.",  // 　　　　　　　　　gespeichert.
    nullptr,
};
const char* const mc_msg_de_30[] = {
    "\x81\x40" "Die Spieloptionen werden automatisch auf der",  // 　Die Spieloptionen werden automatisch auf der
    "Memory Card (PS2) im MEMORY CARD-Steckplatz 2",  // Memory Card (PS2) im MEMORY CARD-Steckplatz 2
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40gespeichert.",  // 　　　　　　　　　gespeichert.
    nullptr,
};
const char* const mc_msg_de_31[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Pr$Tfe Memory Card (PS2)...",  // 　　　　　Pr$Tfe Memory Card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const mc_msg_de_32[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Keine Memory Card (PS2) im",  // 　　　　　Keine Memory Card (PS2) im
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD-Steckplatz 1.",  // 　　　　　　MEMORY CARD-Steckplatz 1.
    "\x81\x40\x81\x40\x81\x40" "Autom. Speichern wird ausgeschaltet.",  // 　　　Autom. Speichern wird ausgeschaltet.
    nullptr,
};
const char* const mc_msg_de_33[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Keine Memory Card (PS2) im",  // 　　　　　Keine Memory Card (PS2) im
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD-Steckplatz 2.",  // 　　　　　　MEMORY CARD-Steckplatz 2.
    "\x81\x40\x81\x40\x81\x40" "Autom. Speichern wird ausgeschaltet.",  // 　　　Autom. Speichern wird ausgeschaltet.
    nullptr,
};
const char* const mc_msg_de_34[] = {
    "\x81\x40\x81\x40" "Die Memory Card (PS2) im MEMORY CARD-",  // 　　Die Memory Card (PS2) im MEMORY CARD-
    "\x81\x40\x81\x40\x81\x40\x81\x40Steckplatz 1 wurde gewechselt.",  // 　　　　Steckplatz 1 wurde gewechselt.
    "\x81\x40\x81\x40\x81\x40" "Autom. Speichern wird ausgeschaltet.",  // 　　　Autom. Speichern wird ausgeschaltet.
    nullptr,
};
const char* const mc_msg_de_35[] = {
    "\x81\x40\x81\x40" "Die Memory Card (PS2) im MEMORY CARD-",  // 　　Die Memory Card (PS2) im MEMORY CARD-
    "\x81\x40\x81\x40\x81\x40\x81\x40Steckplatz 2 wurde gewechselt.",  // 　　　　Steckplatz 2 wurde gewechselt.
    "\x81\x40\x81\x40\x81\x40" "Autom. Speichern wird ausgeschaltet.",  // 　　　Autom. Speichern wird ausgeschaltet.
    nullptr,
};
const char* const mc_msg_de_36[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Autom. Speichern fehlgeschlagen.",  // 　　　　Autom. Speichern fehlgeschlagen.
    "\x81\x40\x81\x40\x81\x40" "Autom. Speichern wird ausgeschaltet.",  // 　　　Autom. Speichern wird ausgeschaltet.
    nullptr,
};
const char* const mc_msg_de_37[] = {
    "\x81\x40\x81\x40\x81\x40" "Autom. Speichern wird ausgeschaltet.",  // 　　　Autom. Speichern wird ausgeschaltet.
    nullptr,
};
const char* const mc_msg_de_38[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Autom. Speichern abgeschlossen.",  // 　　　　Autom. Speichern abgeschlossen.
    nullptr,
};
const char* const mc_msg_de_39[] = {
    "\x81\x40\x81\x40W$Phle einen MEMORY CARD-Steckplatz, um",  // 　　W$Phle einen MEMORY CARD-Steckplatz, um
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Missionsdaten zu speichern.",  // 　　　　　Missionsdaten zu speichern.
    nullptr,
};
const char* const* const mc_msg_de[40] = {
    mc_msg_de_0, mc_msg_de_1, mc_msg_de_2, mc_msg_de_3, mc_msg_de_4, mc_msg_de_5, mc_msg_de_6, mc_msg_de_7, mc_msg_de_8, mc_msg_de_9, mc_msg_de_10, mc_msg_de_11, mc_msg_de_12, mc_msg_de_13, mc_msg_de_14, mc_msg_de_15, mc_msg_de_16, mc_msg_de_17, mc_msg_de_18, mc_msg_de_19, mc_msg_de_20, mc_msg_de_21, mc_msg_de_22, mc_msg_de_23, mc_msg_de_24, mc_msg_de_25, mc_msg_de_26, mc_msg_de_27, mc_msg_de_28, mc_msg_de_29, mc_msg_de_30, mc_msg_de_31, mc_msg_de_32, mc_msg_de_33, mc_msg_de_34, mc_msg_de_35, mc_msg_de_36, mc_msg_de_37, mc_msg_de_38, mc_msg_de_39,
};
const char* const mc_msg_it_0[] = {
    "\x81\x40\x81\x40\x81\x40Seleziona uno slot MEMORY CARD per",  // 　　　Seleziona uno slot MEMORY CARD per
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40salvare le opzioni di gioco.",  // 　　　　　salvare le opzioni di gioco.
    nullptr,
};
const char* const mc_msg_it_1[] = {
    "\x81\x40Verifica in corso...Non spegnere la console",  // 　Verifica in corso...Non spegnere la console
    "\x81\x40\x81\x40\x81\x40n$B rimuovere la memory card (PS2).",  // 　　　n$B rimuovere la memory card (PS2).
    nullptr,
};
const char* const mc_msg_it_2[] = {
    "\x81\x40\x81\x40\x81\x40Nessuna memory card (PS2) inserita",  // 　　　Nessuna memory card (PS2) inserita
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40negli slot MEMORY CARD.",  // 　　　　　　negli slot MEMORY CARD.
    nullptr,
};
const char* const mc_msg_it_3[] = {
    "Spazio insufficiente sulla memory card (PS2).",  // Spazio insufficiente sulla memory card (PS2).
    "\x81\x40\x81\x40Per salvare servono almeno 150 KB liberi.",  // 　　Per salvare servono almeno 150 KB liberi.
    nullptr,
};
const char* const mc_msg_it_4[] = {
    "Spazio insufficiente sulla memory card (PS2).",  // Spazio insufficiente sulla memory card (PS2).
    "\x81\x40\x81\x40Per salvare servono almeno 150 KB liberi.",  // 　　Per salvare servono almeno 150 KB liberi.
    nullptr,
};
const char* const mc_msg_it_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2)",  // 　　　　　　　La memory card (PS2)
    "\x81\x40nello slot MEMORY CARD 1 non $B formattata.",  // 　nello slot MEMORY CARD 1 non $B formattata.
    "Formattare ?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // Formattare ?　　　　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_6[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2)",  // 　　　　　　　La memory card (PS2)
    "\x81\x40nello slot MEMORY CARD 2 non $B formattata.",  // 　nello slot MEMORY CARD 2 non $B formattata.
    "Formattare ?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // Formattare ?　　　　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_7[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Sovrascrivere ?",  // 　　　　　　　　Sovrascrivere ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_8[] = {
    "\x81\x40\x81\x40\x81\x40Sovrascrivere le opzioni di gioco ?",  // 　　　Sovrascrivere le opzioni di gioco ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Salvare le opzioni di gioco ?",  // 　　　　Salvare le opzioni di gioco ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_10[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Formattazione in corso...",  // 　　　　　　Formattazione in corso...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const mc_msg_it_11[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Salvataggio in corso...",  // 　　　　　　Salvataggio in corso...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const mc_msg_it_12[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Salvataggio non riuscito.",  // 　　　　　　Salvataggio non riuscito.
    nullptr,
};
const char* const mc_msg_it_13[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Salvataggio completato.",  // 　　　　　　Salvataggio completato.
    nullptr,
};
const char* const mc_msg_it_14[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Seleziona un file in cui salvare.",  // 　　　　Seleziona un file in cui salvare.
    "",  // 
    nullptr,
};
const char* const mc_msg_it_15[] = {
    "\x81\x40\x81\x40Seleziona uno slot MEMORY CARD da cui",  // 　　Seleziona uno slot MEMORY CARD da cui
    "\x81\x40\x81\x40\x81\x40\x81\x40" "caricare le opzioni di gioco.",  // 　　　　caricare le opzioni di gioco.
    nullptr,
};
const char* const mc_msg_it_16[] = {
    "Nessuna opzione di gioco sulla memory card (PS2)",  // Nessuna opzione di gioco sulla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 1.",  // 　　　　　　nello slot MEMORY CARD 1.
    nullptr,
};
const char* const mc_msg_it_17[] = {
    "Nessuna opzione di gioco sulla memory card (PS2)",  // Nessuna opzione di gioco sulla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 2.",  // 　　　　　　nello slot MEMORY CARD 2.
    nullptr,
};
const char* const mc_msg_it_18[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Nessun dato di missione.",  // 　　　　　　Nessun dato di missione.
    nullptr,
};
const char* const mc_msg_it_19[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Caricare ?",  // 　　　　　　　　　Caricare ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_20[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Caricare le opzioni di gioco ?",  // 　　　　Caricare le opzioni di gioco ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const mc_msg_it_21[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Caricamento in corso...",  // 　　　　　　Caricamento in corso...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const mc_msg_it_22[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Caricamento non riuscito.",  // 　　　　　　Caricamento non riuscito.
    nullptr,
};
const char* const mc_msg_it_23[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Caricamento completato.",  // 　　　　　　Caricamento completato.
    nullptr,
};
const char* const mc_msg_it_24[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2)",  // 　　　　　　　La memory card (PS2)
    "\x81\x40nello slot MEMORY CARD 1 non $B formattata.",  // 　nello slot MEMORY CARD 1 non $B formattata.
    nullptr,
};
const char* const mc_msg_it_25[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2)",  // 　　　　　　　La memory card (PS2)
    "\x81\x40nello slot MEMORY CARD 2 non $B formattata.",  // 　nello slot MEMORY CARD 2 non $B formattata.
    nullptr,
};
const char* const mc_msg_it_26[] = {
    "\x81\x40\x81\x40\x81\x40Seleziona uno slot MEMORY CARD per",  // 　　　Seleziona uno slot MEMORY CARD per
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "caricare i dati di missione.",  // 　　　　　caricare i dati di missione.
    nullptr,
};
const char* const mc_msg_it_27[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Seleziona un file da caricare.",  // 　　　　Seleziona un file da caricare.
    "",  // 
    nullptr,
};
const char* const mc_msg_it_28[] = {
    "\x81\x40\x81\x40\x81\x40Seleziona lo slot MEMORY CARD per il",  // 　　　Seleziona lo slot MEMORY CARD per il
    "\x81\x40\x81\x40salvataggio automatico delle opzioni.",  // 　　salvataggio automatico delle opzioni.
    nullptr,
};
const char* const mc_msg_it_29[] = {
    "\x81\x40\x81\x40Le opzioni di gioco saranno salvate sulla",  // 　　Le opzioni di gioco saranno salvate sulla
    "\x81\x40memory card (PS2) nello slot MEMORY CARD 1.",  // 　memory card (PS2) nello slot MEMORY CARD 1.
    nullptr,
};
const char* const mc_msg_it_30[] = {
    "\x81\x40\x81\x40Le opzioni di gioco saranno salvate sulla",  // 　　Le opzioni di gioco saranno salvate sulla
    "\x81\x40memory card (PS2) nello slot MEMORY CARD 2.",  // 　memory card (PS2) nello slot MEMORY CARD 2.
    nullptr,
};
const char* const mc_msg_it_31[] = {
    "\x81\x40\x81\x40\x81\x40Verifica della memory card (PS2)...",  // 　　　Verifica della memory card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const mc_msg_it_32[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Nessuna memory card (PS2)",  // 　　　　　　Nessuna memory card (PS2)
    "\x81\x40\x81\x40\x81\x40inserita nello slot MEMORY CARD 1.",  // 　　　inserita nello slot MEMORY CARD 1.
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico disattivato.",  // 　　　Salvataggio automatico disattivato.
    nullptr,
};
const char* const mc_msg_it_33[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Nessuna memory card (PS2)",  // 　　　　　　Nessuna memory card (PS2)
    "\x81\x40\x81\x40\x81\x40inserita nello slot MEMORY CARD 2.",  // 　　　inserita nello slot MEMORY CARD 2.
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico disattivato.",  // 　　　Salvataggio automatico disattivato.
    nullptr,
};
const char* const mc_msg_it_34[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) nello",  // 　　　　　La memory card (PS2) nello
    "\x81\x40\x81\x40slot MEMORY CARD 1 $B stata sostituita.",  // 　　slot MEMORY CARD 1 $B stata sostituita.
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico disattivato.",  // 　　　Salvataggio automatico disattivato.
    nullptr,
};
const char* const mc_msg_it_35[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) nello",  // 　　　　　La memory card (PS2) nello
    "\x81\x40\x81\x40slot MEMORY CARD 2 $B stata sostituita.",  // 　　slot MEMORY CARD 2 $B stata sostituita.
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico disattivato.",  // 　　　Salvataggio automatico disattivato.
    nullptr,
};
const char* const mc_msg_it_36[] = {
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico non riuscito.",  // 　　　Salvataggio automatico non riuscito.
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico disattivato.",  // 　　　Salvataggio automatico disattivato.
    nullptr,
};
const char* const mc_msg_it_37[] = {
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico disattivato.",  // 　　　Salvataggio automatico disattivato.
    nullptr,
};
const char* const mc_msg_it_38[] = {
    "\x81\x40\x81\x40\x81\x40Salvataggio automatico completato.",  // 　　　Salvataggio automatico completato.
    nullptr,
};
const char* const mc_msg_it_39[] = {
    "\x81\x40\x81\x40\x81\x40Seleziona uno slot MEMORY CARD per",  // 　　　Seleziona uno slot MEMORY CARD per
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40salvare i dati di missione.",  // 　　　　　salvare i dati di missione.
    nullptr,
};
const char* const* const mc_msg_it[40] = {
    mc_msg_it_0, mc_msg_it_1, mc_msg_it_2, mc_msg_it_3, mc_msg_it_4, mc_msg_it_5, mc_msg_it_6, mc_msg_it_7, mc_msg_it_8, mc_msg_it_9, mc_msg_it_10, mc_msg_it_11, mc_msg_it_12, mc_msg_it_13, mc_msg_it_14, mc_msg_it_15, mc_msg_it_16, mc_msg_it_17, mc_msg_it_18, mc_msg_it_19, mc_msg_it_20, mc_msg_it_21, mc_msg_it_22, mc_msg_it_23, mc_msg_it_24, mc_msg_it_25, mc_msg_it_26, mc_msg_it_27, mc_msg_it_28, mc_msg_it_29, mc_msg_it_30, mc_msg_it_31, mc_msg_it_32, mc_msg_it_33, mc_msg_it_34, mc_msg_it_35, mc_msg_it_36, mc_msg_it_37, mc_msg_it_38, mc_msg_it_39,
};
const char* const mc_msg_es_0[] = {
    "\x81\x40\x81\x40Selecciona una ranura MEMORY CARD para",  // 　　Selecciona una ranura MEMORY CARD para
    "\x81\x40\x81\x40\x81\x40\x81\x40guardar las opciones de juego.",  // 　　　　guardar las opciones de juego.
    nullptr,
};
const char* const mc_msg_es_1[] = {
    "\x81\x40\x81\x40" "Comprobando...No apagues la consola ni",  // 　　Comprobando...No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_es_2[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40No hay ninguna memory card (PS2)",  // 　　　　No hay ninguna memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "en las ranuras MEMORY CARD.",  // 　　　　　en las ranuras MEMORY CARD.
    nullptr,
};
const char* const mc_msg_es_3[] = {
    "Espacio insuficiente en la memory card (PS2).",  // Espacio insuficiente en la memory card (PS2).
    "\x81\x40\x81\x40\x81\x40Se necesitan al menos 150 KB libres",  // 　　　Se necesitan al menos 150 KB libres
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40para guardar datos.",  // 　　　　　　　para guardar datos.
    nullptr,
};
const char* const mc_msg_es_4[] = {
    "Espacio insuficiente en la memory card (PS2).",  // Espacio insuficiente en la memory card (PS2).
    "\x81\x40\x81\x40\x81\x40Se necesitan al menos 150 KB libres",  // 　　　Se necesitan al menos 150 KB libres
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40para guardar datos.",  // 　　　　　　　para guardar datos.
    nullptr,
};
const char* const mc_msg_es_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la ranura",  // 　　　　La memory card (PS2) de la ranura
    "\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD 1 no tiene formato.",  // 　　　　MEMORY CARD 1 no tiene formato.
    "$XFormatear?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // $XFormatear?　　　　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_6[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la ranura",  // 　　　　La memory card (PS2) de la ranura
    "\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD 2 no tiene formato.",  // 　　　　MEMORY CARD 2 no tiene formato.
    "$XFormatear?\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // $XFormatear?　　　　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_7[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XSobrescribir?",  // 　　　　　　　　$XSobrescribir?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_8[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XSobrescribir las opciones",  // 　　　　　$XSobrescribir las opciones
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de juego?",  // 　　　　　　　　　　de juego?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40$XGuardar las opciones de juego?",  // 　　　　$XGuardar las opciones de juego?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_10[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Formateando...",  // 　　　　　　　　Formateando...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_es_11[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Guardando...",  // 　　　　　　　　　Guardando...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_es_12[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Error al guardar.",  // 　　　　　　　　Error al guardar.
    nullptr,
};
const char* const mc_msg_es_13[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Datos guardados.",  // 　　　　　　　　Datos guardados.
    nullptr,
};
const char* const mc_msg_es_14[] = {
    "\x81\x40\x81\x40\x81\x40Selecciona un archivo para guardar.",  // 　　　Selecciona un archivo para guardar.
    "",  // 
    nullptr,
};
const char* const mc_msg_es_15[] = {
    "\x81\x40\x81\x40Selecciona una ranura MEMORY CARD para",  // 　　Selecciona una ranura MEMORY CARD para
    "\x81\x40\x81\x40\x81\x40\x81\x40" "cargar las opciones de juego.",  // 　　　　cargar las opciones de juego.
    nullptr,
};
const char* const mc_msg_es_16[] = {
    "No hay opciones de juego en la memory card (PS2)",  // No hay opciones de juego en la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 1.",  // 　　　　　de la ranura MEMORY CARD 1.
    nullptr,
};
const char* const mc_msg_es_17[] = {
    "No hay opciones de juego en la memory card (PS2)",  // No hay opciones de juego en la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 2.",  // 　　　　　de la ranura MEMORY CARD 2.
    nullptr,
};
const char* const mc_msg_es_18[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No hay datos de misi$In.",  // 　　　　　　No hay datos de misi$In.
    nullptr,
};
const char* const mc_msg_es_19[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XCargar?",  // 　　　　　　　　　　$XCargar?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_20[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XCargar las opciones",  // 　　　　　　$XCargar las opciones
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de juego?",  // 　　　　　　　　　　de juego?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const mc_msg_es_21[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Cargando...",  // 　　　　　　　　　Cargando...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_es_22[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Error al cargar.",  // 　　　　　　　　Error al cargar.
    nullptr,
};
const char* const mc_msg_es_23[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Carga completada.",  // 　　　　　　　　Carga completada.
    nullptr,
};
const char* const mc_msg_es_24[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la ranura",  // 　　　　La memory card (PS2) de la ranura
    "\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD 1 no tiene formato.",  // 　　　　MEMORY CARD 1 no tiene formato.
    nullptr,
};
const char* const mc_msg_es_25[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40La memory card (PS2) de la ranura",  // 　　　　La memory card (PS2) de la ranura
    "\x81\x40\x81\x40\x81\x40\x81\x40MEMORY CARD 2 no tiene formato.",  // 　　　　MEMORY CARD 2 no tiene formato.
    nullptr,
};
const char* const mc_msg_es_26[] = {
    "\x81\x40\x81\x40Selecciona una ranura MEMORY CARD para",  // 　　Selecciona una ranura MEMORY CARD para
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "cargar los datos",  // 　　　　　　　　cargar los datos
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de misi$In.",  // 　　　　　　　　　de misi$In.
    nullptr,
};
const char* const mc_msg_es_27[] = {
    "\x81\x40\x81\x40\x81\x40Selecciona un archivo para cargar.",  // 　　　Selecciona un archivo para cargar.
    "",  // 
    nullptr,
};
const char* const mc_msg_es_28[] = {
    "\x81\x40\x81\x40Selecciona la ranura MEMORY CARD para",  // 　　Selecciona la ranura MEMORY CARD para
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "el guardado autom$Ftico de",  // 　　　　　el guardado autom$Ftico de
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40las opciones de juego.",  // 　　　　　　las opciones de juego.
    nullptr,
};
const char* const mc_msg_es_29[] = {
    "\x81\x40\x81\x40\x81\x40Las opciones de juego se guardar$Fn",  // 　　　Las opciones de juego se guardar$Fn
    "\x81\x40\x81\x40" "autom$Fticamente en la memory card (PS2)",  // 　　autom$Fticamente en la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 1.",  // 　　　　　de la ranura MEMORY CARD 1.
    nullptr,
};
const char* const mc_msg_es_30[] = {
    "\x81\x40\x81\x40\x81\x40Las opciones de juego se guardar$Fn",  // 　　　Las opciones de juego se guardar$Fn
    "\x81\x40\x81\x40" "autom$Fticamente en la memory card (PS2)",  // 　　autom$Fticamente en la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 2.",  // 　　　　　de la ranura MEMORY CARD 2.
    nullptr,
};
const char* const mc_msg_es_31[] = {
    "\x81\x40\x81\x40\x81\x40" "Comprobando la memory card (PS2)...",  // 　　　Comprobando la memory card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const mc_msg_es_32[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No hay memory card (PS2)",  // 　　　　　　No hay memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "en la ranura MEMORY CARD 1.",  // 　　　　　en la ranura MEMORY CARD 1.
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico desactivado.",  // 　　　　Guardado autom$Ftico desactivado.
    nullptr,
};
const char* const mc_msg_es_33[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No hay memory card (PS2)",  // 　　　　　　No hay memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "en la ranura MEMORY CARD 2.",  // 　　　　　en la ranura MEMORY CARD 2.
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico desactivado.",  // 　　　　Guardado autom$Ftico desactivado.
    nullptr,
};
const char* const mc_msg_es_34[] = {
    "\x81\x40\x81\x40\x81\x40Se ha cambiado la memory card (PS2)",  // 　　　Se ha cambiado la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 1.",  // 　　　　　de la ranura MEMORY CARD 1.
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico desactivado.",  // 　　　　Guardado autom$Ftico desactivado.
    nullptr,
};
const char* const mc_msg_es_35[] = {
    "\x81\x40\x81\x40\x81\x40Se ha cambiado la memory card (PS2)",  // 　　　Se ha cambiado la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 2.",  // 　　　　　de la ranura MEMORY CARD 2.
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico desactivado.",  // 　　　　Guardado autom$Ftico desactivado.
    nullptr,
};
const char* const mc_msg_es_36[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Error de guardado autom$Ftico.",  // 　　　　Error de guardado autom$Ftico.
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico desactivado.",  // 　　　　Guardado autom$Ftico desactivado.
    nullptr,
};
const char* const mc_msg_es_37[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico desactivado.",  // 　　　　Guardado autom$Ftico desactivado.
    nullptr,
};
const char* const mc_msg_es_38[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Guardado autom$Ftico completado.",  // 　　　　Guardado autom$Ftico completado.
    nullptr,
};
const char* const mc_msg_es_39[] = {
    "\x81\x40\x81\x40Selecciona una ranura MEMORY CARD para",  // 　　Selecciona una ranura MEMORY CARD para
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40guardar los datos",  // 　　　　　　　　guardar los datos
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de misi$In.",  // 　　　　　　　　　de misi$In.
    nullptr,
};
const char* const* const mc_msg_es[40] = {
    mc_msg_es_0, mc_msg_es_1, mc_msg_es_2, mc_msg_es_3, mc_msg_es_4, mc_msg_es_5, mc_msg_es_6, mc_msg_es_7, mc_msg_es_8, mc_msg_es_9, mc_msg_es_10, mc_msg_es_11, mc_msg_es_12, mc_msg_es_13, mc_msg_es_14, mc_msg_es_15, mc_msg_es_16, mc_msg_es_17, mc_msg_es_18, mc_msg_es_19, mc_msg_es_20, mc_msg_es_21, mc_msg_es_22, mc_msg_es_23, mc_msg_es_24, mc_msg_es_25, mc_msg_es_26, mc_msg_es_27, mc_msg_es_28, mc_msg_es_29, mc_msg_es_30, mc_msg_es_31, mc_msg_es_32, mc_msg_es_33, mc_msg_es_34, mc_msg_es_35, mc_msg_es_36, mc_msg_es_37, mc_msg_es_38, mc_msg_es_39,
};

const char* const amc_msg_en_0[] = {
    "\x81\x40\x81\x40 Now checking the memory card (PS2)...",  // 　　 Now checking the memory card (PS2)...
    "\x81\x40\x81\x40 Do not switch off the console or",  // 　　 Do not switch off the console or
    "\x81\x40\x81\x40 remove the memory card (PS2).",  // 　　 remove the memory card (PS2).
    nullptr,
};
const char* const amc_msg_en_1[] = {
    "\x81\x40\x81\x40\x81\x40Now autoloading from memory card (PS2)",  // 　　　Now autoloading from memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40in the MEMORY CARD slot 1...",  // 　　　　　in the MEMORY CARD slot 1...
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Do not switch off the console or",  // 　　　　Do not switch off the console or
    "\x81\x40\x81\x40\x81\x40\x81\x40remove the memory card (PS2).",  // 　　　　remove the memory card (PS2).
    nullptr,
};
const char* const amc_msg_en_2[] = {
    "\x81\x40\x81\x40\x81\x40Now autoloading from memory card (PS2)",  // 　　　Now autoloading from memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40in the MEMORY CARD slot 2...",  // 　　　　　in the MEMORY CARD slot 2...
    "\x81\x40\x81\x40\x81\x40\x81\x40" "Do not switch off the console or",  // 　　　　Do not switch off the console or
    "\x81\x40\x81\x40\x81\x40\x81\x40remove the memory card (PS2).",  // 　　　　remove the memory card (PS2).
    nullptr,
};
const char* const amc_msg_en_3[] = {
    "\x81\x40\x81\x40\x81\x40" "Autoload from the memory card (PS2)",  // 　　　Autoload from the memory card (PS2)
    "\x81\x40\x81\x40\x81\x40in the MEMORY CARD slot 1 complete.",  // 　　　in the MEMORY CARD slot 1 complete.
    nullptr,
};
const char* const amc_msg_en_4[] = {
    "\x81\x40\x81\x40\x81\x40" "Autoload from the memory card (PS2)",  // 　　　Autoload from the memory card (PS2)
    "\x81\x40\x81\x40\x81\x40in the MEMORY CARD slot 2 complete.",  // 　　　in the MEMORY CARD slot 2 complete.
    nullptr,
};
const char* const amc_msg_en_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 No memory card (PS2)",  // 　　　　　 No memory card (PS2)
    "\x81\x40 \x81\x40inserted in either MEMORY CARD slot.",  // 　 　inserted in either MEMORY CARD slot.
    "",  // 
    "\x81\x40\x81\x40\x81\x40" "At least 150 KB of free space are",  // 　　　At least 150 KB of free space are
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40required to save data.",  // 　　　　　required to save data.
    "",  // 
    "      \x81\x40OK to start without saving ? ",  //       　OK to start without saving ? 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Yes\x81\x40\x81\x5e\x81\x40 No",  // 　　　　　　　　 Yes　／　 No
    nullptr,
};
const char* const amc_msg_en_6[] = {
    "     Insufficient space to save data on",  //      Insufficient space to save data on
    "  memory card (PS2) in the MEMORY CARD slot 1.",  //   memory card (PS2) in the MEMORY CARD slot 1.
    "",  // 
    "       At least 150 KB of free space is",  //        At least 150 KB of free space is
    "        required to save a game data.",  //         required to save a game data.
    "",  // 
    "      \x81\x40OK to start without saving ?",  //       　OK to start without saving ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Yes\x81\x40\x81\x5e\x81\x40 No",  // 　　　　　　　　 Yes　／　 No
    nullptr,
};
const char* const amc_msg_en_7[] = {
    "     Insufficient space to save data on",  //      Insufficient space to save data on
    "  memory card (PS2) in the MEMORY CARD slot 2.",  //   memory card (PS2) in the MEMORY CARD slot 2.
    "",  // 
    "       At least 150 KB of free space is",  //        At least 150 KB of free space is
    "        required to save a game data.",  //         required to save a game data.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40OK to start without saving ?",  // 　　　　OK to start without saving ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Yes\x81\x40\x81\x5e\x81\x40 No",  // 　　　　　　　　 Yes　／　 No
    nullptr,
};
const char* const amc_msg_en_8[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40Insufficient space on either",  // 　　　　Insufficient space on either
    "  memory card (PS2) in MEMORY CARD slot 1 or 2.",  //   memory card (PS2) in MEMORY CARD slot 1 or 2.
    "",  // 
    "       At least 150 KB of free space is",  //        At least 150 KB of free space is
    "        required to save a game data.",  //         required to save a game data.
    "",  // 
    "        OK to start without saving ?",  //         OK to start without saving ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Yes\x81\x40\x81\x5e\x81\x40 No",  // 　　　　　　　　 Yes　／　 No
    nullptr,
};
const char* const amc_msg_en_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Load failed.",  // 　　　　　　　　 Load failed.
    "",  // 
    "    \x81\x40  OK to start without loading? ",  //     　  OK to start without loading? 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 Yes\x81\x40\x81\x5e\x81\x40 No",  // 　　　　　　　　 Yes　／　 No
    nullptr,
};
const char* const* const amc_msg_en[10] = {
    amc_msg_en_0, amc_msg_en_1, amc_msg_en_2, amc_msg_en_3, amc_msg_en_4, amc_msg_en_5, amc_msg_en_6, amc_msg_en_7, amc_msg_en_8, amc_msg_en_9,
};
const char* const amc_msg_fr_0[] = {
    "\x81\x40\x81\x40V$Grification de la memory card (PS2)...",  // 　　V$Grification de la memory card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const amc_msg_fr_1[] = {
    "\x81\x40" "Chargement automatique depuis la memory card",  // 　Chargement automatique depuis la memory card
    "\x81\x40\x81\x40\x81\x40(PS2) de la fente MEMORY CARD 1...",  // 　　　(PS2) de la fente MEMORY CARD 1...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const amc_msg_fr_2[] = {
    "\x81\x40" "Chargement automatique depuis la memory card",  // 　Chargement automatique depuis la memory card
    "\x81\x40\x81\x40\x81\x40(PS2) de la fente MEMORY CARD 2...",  // 　　　(PS2) de la fente MEMORY CARD 2...
    "\x81\x40\x81\x40\x81\x40\x81\x40N'$Gteignez pas la console et",  // 　　　　N'$Gteignez pas la console et
    "\x81\x40\x81\x40\x81\x40ne retirez pas la memory card (PS2).",  // 　　　ne retirez pas la memory card (PS2).
    nullptr,
};
const char* const amc_msg_fr_3[] = {
    "\x81\x40" "Chargement automatique depuis la memory card",  // 　Chargement automatique depuis la memory card
    "\x81\x40\x81\x40(PS2) de la fente MEMORY CARD 1 termin$G.",  // 　　(PS2) de la fente MEMORY CARD 1 termin$G.
    nullptr,
};
const char* const amc_msg_fr_4[] = {
    "\x81\x40" "Chargement automatique depuis la memory card",  // 　Chargement automatique depuis la memory card
    "\x81\x40\x81\x40(PS2) de la fente MEMORY CARD 2 termin$G.",  // 　　(PS2) de la fente MEMORY CARD 2 termin$G.
    nullptr,
};
const char* const amc_msg_fr_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Aucune memory card (PS2)",  // 　　　　　　Aucune memory card (PS2)
    "\x81\x40\x81\x40ins$Gr$Ge dans les fentes MEMORY CARD.",  // 　　ins$Gr$Ge dans les fentes MEMORY CARD.
    "",  // 
    "\x81\x40\x81\x40\x81\x40" "150 Ko d'espace libre au moins sont",  // 　　　150 Ko d'espace libre au moins sont
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40requis pour sauvegarder.",  // 　　　　　　requis pour sauvegarder.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Commencer sans sauvegarder ?",  // 　　　　　Commencer sans sauvegarder ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const amc_msg_fr_6[] = {
    "\x81\x40" "Espace insuffisant sur la memory card (PS2)",  // 　Espace insuffisant sur la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la fente MEMORY CARD 1.",  // 　　　　　de la fente MEMORY CARD 1.
    "",  // 
    "\x81\x40\x81\x40\x81\x40" "150 Ko d'espace libre au moins sont",  // 　　　150 Ko d'espace libre au moins sont
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40requis pour sauvegarder.",  // 　　　　　　requis pour sauvegarder.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Commencer sans sauvegarder ?",  // 　　　　　Commencer sans sauvegarder ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const amc_msg_fr_7[] = {
    "\x81\x40" "Espace insuffisant sur la memory card (PS2)",  // 　Espace insuffisant sur la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la fente MEMORY CARD 2.",  // 　　　　　de la fente MEMORY CARD 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40" "150 Ko d'espace libre au moins sont",  // 　　　150 Ko d'espace libre au moins sont
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40requis pour sauvegarder.",  // 　　　　　　requis pour sauvegarder.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Commencer sans sauvegarder ?",  // 　　　　　Commencer sans sauvegarder ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const amc_msg_fr_8[] = {
    "Espace insuffisant sur les memory cards (PS2)",  // Espace insuffisant sur les memory cards (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40" "des fentes MEMORY CARD 1 et 2.",  // 　　　　des fentes MEMORY CARD 1 et 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40" "150 Ko d'espace libre au moins sont",  // 　　　150 Ko d'espace libre au moins sont
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40requis pour sauvegarder.",  // 　　　　　　requis pour sauvegarder.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Commencer sans sauvegarder ?",  // 　　　　　Commencer sans sauvegarder ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const amc_msg_fr_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Echec du chargement.",  // 　　　　　　　Echec du chargement.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Commencer sans charger ?",  // 　　　　　　Commencer sans charger ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Oui\x81\x40\x81\x5e\x81\x40Non",  // 　　　　　　　　Oui　／　Non
    nullptr,
};
const char* const* const amc_msg_fr[10] = {
    amc_msg_fr_0, amc_msg_fr_1, amc_msg_fr_2, amc_msg_fr_3, amc_msg_fr_4, amc_msg_fr_5, amc_msg_fr_6, amc_msg_fr_7, amc_msg_fr_8, amc_msg_fr_9,
};
const char* const amc_msg_de_0[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Pr$Tfe Memory Card (PS2)...",  // 　　　　　Pr$Tfe Memory Card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const amc_msg_de_1[] = {
    "Automatisches Laden von der Memory Card (PS2)",  // Automatisches Laden von der Memory Card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40im MEMORY CARD-Steckplatz 1...",  // 　　　　im MEMORY CARD-Steckplatz 1...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const amc_msg_de_2[] = {
    "Automatisches Laden von der Memory Card (PS2)",  // Automatisches Laden von der Memory Card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40im MEMORY CARD-Steckplatz 2...",  // 　　　　im MEMORY CARD-Steckplatz 2...
    "\x81\x40\x81\x40\x81\x40\x81\x40Konsole nicht ausschalten und",  // 　　　　Konsole nicht ausschalten und
    "\x81\x40\x81\x40\x81\x40Memory Card (PS2) nicht entfernen.",  // 　　　Memory Card (PS2) nicht entfernen.
    nullptr,
};
const char* const amc_msg_de_3[] = {
    "Automatisches Laden von der Memory Card (PS2)",  // Automatisches Laden von der Memory Card (PS2)
    "\x81\x40im MEMORY CARD-Steckplatz 1 abgeschlossen.",  // 　im MEMORY CARD-Steckplatz 1 abgeschlossen.
    nullptr,
};
const char* const amc_msg_de_4[] = {
    "Automatisches Laden von der Memory Card (PS2)",  // Automatisches Laden von der Memory Card (PS2)
    "\x81\x40im MEMORY CARD-Steckplatz 2 abgeschlossen.",  // 　im MEMORY CARD-Steckplatz 2 abgeschlossen.
    nullptr,
};
const char* const amc_msg_de_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Keine Memory Card (PS2)",  // 　　　　　　Keine Memory Card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40in einem MEMORY CARD-Steckplatz.",  // 　　　　in einem MEMORY CARD-Steckplatz.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40Zum Speichern werden mindestens",  // 　　　　Zum Speichern werden mindestens
    "\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB freier Speicher ben$Stigt.",  // 　　　　150 KB freier Speicher ben$Stigt.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ohne Speichern beginnen ?",  // 　　　　　　Ohne Speichern beginnen ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const amc_msg_de_6[] = {
    "\x81\x40Nicht gen$Tgend Speicher auf der Memory Card",  // 　Nicht gen$Tgend Speicher auf der Memory Card
    "\x81\x40\x81\x40\x81\x40(PS2) im MEMORY CARD-Steckplatz 1.",  // 　　　(PS2) im MEMORY CARD-Steckplatz 1.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40Zum Speichern werden mindestens",  // 　　　　Zum Speichern werden mindestens
    "\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB freier Speicher ben$Stigt.",  // 　　　　150 KB freier Speicher ben$Stigt.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ohne Speichern beginnen ?",  // 　　　　　　Ohne Speichern beginnen ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const amc_msg_de_7[] = {
    "\x81\x40Nicht gen$Tgend Speicher auf der Memory Card",  // 　Nicht gen$Tgend Speicher auf der Memory Card
    "\x81\x40\x81\x40\x81\x40(PS2) im MEMORY CARD-Steckplatz 2.",  // 　　　(PS2) im MEMORY CARD-Steckplatz 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40Zum Speichern werden mindestens",  // 　　　　Zum Speichern werden mindestens
    "\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB freier Speicher ben$Stigt.",  // 　　　　150 KB freier Speicher ben$Stigt.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ohne Speichern beginnen ?",  // 　　　　　　Ohne Speichern beginnen ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const amc_msg_de_8[] = {
    "Nicht gen$Tgend Speicher auf den Memory Cards",  // Nicht gen$Tgend Speicher auf den Memory Cards
    "\x81\x40\x81\x40(PS2) in MEMORY CARD-Steckplatz 1 und 2.",  // 　　(PS2) in MEMORY CARD-Steckplatz 1 und 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40Zum Speichern werden mindestens",  // 　　　　Zum Speichern werden mindestens
    "\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB freier Speicher ben$Stigt.",  // 　　　　150 KB freier Speicher ben$Stigt.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ohne Speichern beginnen ?",  // 　　　　　　Ohne Speichern beginnen ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const amc_msg_de_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Laden fehlgeschlagen.",  // 　　　　　　Laden fehlgeschlagen.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ohne Laden beginnen ?",  // 　　　　　　Ohne Laden beginnen ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Ja\x81\x40\x81\x5e\x81\x40Nein",  // 　　　　　　　　Ja　／　Nein
    nullptr,
};
const char* const* const amc_msg_de[10] = {
    amc_msg_de_0, amc_msg_de_1, amc_msg_de_2, amc_msg_de_3, amc_msg_de_4, amc_msg_de_5, amc_msg_de_6, amc_msg_de_7, amc_msg_de_8, amc_msg_de_9,
};
const char* const amc_msg_it_0[] = {
    "\x81\x40\x81\x40\x81\x40Verifica della memory card (PS2)...",  // 　　　Verifica della memory card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const amc_msg_it_1[] = {
    "Caricamento automatico dalla memory card (PS2)",  // Caricamento automatico dalla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 1...",  // 　　　　　nello slot MEMORY CARD 1...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const amc_msg_it_2[] = {
    "Caricamento automatico dalla memory card (PS2)",  // Caricamento automatico dalla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 2...",  // 　　　　　nello slot MEMORY CARD 2...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Non spegnere la console n$B",  // 　　　　　Non spegnere la console n$B
    "\x81\x40\x81\x40\x81\x40\x81\x40rimuovere la memory card (PS2).",  // 　　　　rimuovere la memory card (PS2).
    nullptr,
};
const char* const amc_msg_it_3[] = {
    "Caricamento automatico dalla memory card (PS2)",  // Caricamento automatico dalla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 1 completato.",  // 　　　nello slot MEMORY CARD 1 completato.
    nullptr,
};
const char* const amc_msg_it_4[] = {
    "Caricamento automatico dalla memory card (PS2)",  // Caricamento automatico dalla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 2 completato.",  // 　　　nello slot MEMORY CARD 2 completato.
    nullptr,
};
const char* const amc_msg_it_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Nessuna memory card (PS2)",  // 　　　　　　Nessuna memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40inserita negli slot MEMORY CARD.",  // 　　　　inserita negli slot MEMORY CARD.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Per salvare servono almeno",  // 　　　　　Per salvare servono almeno
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB di spazio libero.",  // 　　　　　　150 KB di spazio libero.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Iniziare senza salvare ?",  // 　　　　　　Iniziare senza salvare ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const amc_msg_it_6[] = {
    "\x81\x40Spazio insufficiente sulla memory card (PS2)",  // 　Spazio insufficiente sulla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 1.",  // 　　　　　　nello slot MEMORY CARD 1.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Per salvare servono almeno",  // 　　　　　Per salvare servono almeno
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB di spazio libero.",  // 　　　　　　150 KB di spazio libero.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Iniziare senza salvare ?",  // 　　　　　　Iniziare senza salvare ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const amc_msg_it_7[] = {
    "\x81\x40Spazio insufficiente sulla memory card (PS2)",  // 　Spazio insufficiente sulla memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40nello slot MEMORY CARD 2.",  // 　　　　　　nello slot MEMORY CARD 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Per salvare servono almeno",  // 　　　　　Per salvare servono almeno
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB di spazio libero.",  // 　　　　　　150 KB di spazio libero.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Iniziare senza salvare ?",  // 　　　　　　Iniziare senza salvare ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const amc_msg_it_8[] = {
    "\x81\x40Spazio insufficiente sulle memory card (PS2)",  // 　Spazio insufficiente sulle memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40negli slot MEMORY CARD 1 e 2.",  // 　　　　negli slot MEMORY CARD 1 e 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Per salvare servono almeno",  // 　　　　　Per salvare servono almeno
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "150 KB di spazio libero.",  // 　　　　　　150 KB di spazio libero.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Iniziare senza salvare ?",  // 　　　　　　Iniziare senza salvare ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const amc_msg_it_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Caricamento non riuscito.",  // 　　　　　　Caricamento non riuscito.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Iniziare senza caricare ?",  // 　　　　　　Iniziare senza caricare ?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$C\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$C　／　No
    nullptr,
};
const char* const* const amc_msg_it[10] = {
    amc_msg_it_0, amc_msg_it_1, amc_msg_it_2, amc_msg_it_3, amc_msg_it_4, amc_msg_it_5, amc_msg_it_6, amc_msg_it_7, amc_msg_it_8, amc_msg_it_9,
};
const char* const amc_msg_es_0[] = {
    "\x81\x40\x81\x40\x81\x40" "Comprobando la memory card (PS2)...",  // 　　　Comprobando la memory card (PS2)...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const amc_msg_es_1[] = {
    "\x81\x40" "Cargando autom$Fticamente de la memory card",  // 　Cargando autom$Fticamente de la memory card
    "\x81\x40\x81\x40\x81\x40(PS2) de la ranura MEMORY CARD 1...",  // 　　　(PS2) de la ranura MEMORY CARD 1...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const amc_msg_es_2[] = {
    "\x81\x40" "Cargando autom$Fticamente de la memory card",  // 　Cargando autom$Fticamente de la memory card
    "\x81\x40\x81\x40\x81\x40(PS2) de la ranura MEMORY CARD 2...",  // 　　　(PS2) de la ranura MEMORY CARD 2...
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40No apagues la consola ni",  // 　　　　　　No apagues la consola ni
    "\x81\x40\x81\x40\x81\x40\x81\x40" "extraigas la memory card (PS2).",  // 　　　　extraigas la memory card (PS2).
    nullptr,
};
const char* const amc_msg_es_3[] = {
    "\x81\x40\x81\x40" "Carga autom$Ftica de la memory card (PS2)",  // 　　Carga autom$Ftica de la memory card (PS2)
    "\x81\x40\x81\x40" "de la ranura MEMORY CARD 1 completada.",  // 　　de la ranura MEMORY CARD 1 completada.
    nullptr,
};
const char* const amc_msg_es_4[] = {
    "\x81\x40\x81\x40" "Carga autom$Ftica de la memory card (PS2)",  // 　　Carga autom$Ftica de la memory card (PS2)
    "\x81\x40\x81\x40" "de la ranura MEMORY CARD 2 completada.",  // 　　de la ranura MEMORY CARD 2 completada.
    nullptr,
};
const char* const amc_msg_es_5[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40No hay ninguna memory card (PS2)",  // 　　　　No hay ninguna memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "en las ranuras MEMORY CARD.",  // 　　　　　en las ranuras MEMORY CARD.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Se necesitan al menos 150 KB",  // 　　　　　Se necesitan al menos 150 KB
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40libres para guardar datos.",  // 　　　　　libres para guardar datos.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XEmpezar sin guardar?",  // 　　　　　　$XEmpezar sin guardar?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const amc_msg_es_6[] = {
    "\x81\x40" "Espacio insuficiente en la memory card (PS2)",  // 　Espacio insuficiente en la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 1.",  // 　　　　　de la ranura MEMORY CARD 1.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Se necesitan al menos 150 KB",  // 　　　　　Se necesitan al menos 150 KB
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40libres para guardar datos.",  // 　　　　　libres para guardar datos.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XEmpezar sin guardar?",  // 　　　　　　$XEmpezar sin guardar?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const amc_msg_es_7[] = {
    "\x81\x40" "Espacio insuficiente en la memory card (PS2)",  // 　Espacio insuficiente en la memory card (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "de la ranura MEMORY CARD 2.",  // 　　　　　de la ranura MEMORY CARD 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Se necesitan al menos 150 KB",  // 　　　　　Se necesitan al menos 150 KB
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40libres para guardar datos.",  // 　　　　　libres para guardar datos.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XEmpezar sin guardar?",  // 　　　　　　$XEmpezar sin guardar?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const amc_msg_es_8[] = {
    "Espacio insuficiente en las memory cards (PS2)",  // Espacio insuficiente en las memory cards (PS2)
    "\x81\x40\x81\x40\x81\x40\x81\x40" "de las ranuras MEMORY CARD 1 y 2.",  // 　　　　de las ranuras MEMORY CARD 1 y 2.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Se necesitan al menos 150 KB",  // 　　　　　Se necesitan al menos 150 KB
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40libres para guardar datos.",  // 　　　　　libres para guardar datos.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XEmpezar sin guardar?",  // 　　　　　　$XEmpezar sin guardar?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const amc_msg_es_9[] = {
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40" "Error al cargar.",  // 　　　　　　　　Error al cargar.
    "",  // 
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40$XEmpezar sin cargar?",  // 　　　　　　$XEmpezar sin cargar?
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40S$H\x81\x40\x81\x5e\x81\x40No",  // 　　　　　　　　S$H　／　No
    nullptr,
};
const char* const* const amc_msg_es[10] = {
    amc_msg_es_0, amc_msg_es_1, amc_msg_es_2, amc_msg_es_3, amc_msg_es_4, amc_msg_es_5, amc_msg_es_6, amc_msg_es_7, amc_msg_es_8, amc_msg_es_9,
};

}  // namespace

const char* const* const* const mc_msg_tbl_tbl[kMcLanguages] = {mc_msg_en, mc_msg_fr, mc_msg_de, mc_msg_it, mc_msg_es};
const char* const* const* const amc_msg_tbl_tbl[kMcLanguages] = {amc_msg_en, amc_msg_fr, amc_msg_de, amc_msg_it,
                                                                 amc_msg_es};
const char* const no_mission_msg[kMcLanguages] = {
    "                No mission data.",
    "           Pas de donn$Ges de mission.",
    "            Keine Missionsdaten.",
    "           Nessun dato di missione.",
    "        No hay datos de ninguna misi$In.",
};
