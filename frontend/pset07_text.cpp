// The texts of the message windows: six kinds by five languages, each a list
// of lines ended by a null entry. Kinds 0 and 1 (the boot's language and TV
// frequency choices) are full-width Shift-JIS with leading ASCII spaces that
// centre them; kinds 2 to 5 (the game-over feature messages) are ASCII with
// the font's accent escapes. Comments show each full-width line as read.
#include "frontend/pset07.h"

namespace {

// language choice, English
const char* const msg0_en[] = {
    "         \x82\x6b\x82\x60\x82\x6d\x82\x66\x82\x74\x82\x60\x82\x66\x82\x64\x81\x40\x82\x72\x82\x64\x82\x6b\x82\x64\x82\x62\x82\x73",  //          ＬＡＮＧＵＡＧＥ　ＳＥＬＥＣＴ
    "",
    "               \x82\x64\x82\x8e\x82\x87\x82\x8c\x82\x89\x82\x93\x82\x88",  //                Ｅｎｇｌｉｓｈ
    "",
    "               \x82\x65\x82\x92\x82\x85\x82\x8e\x82\x83\x82\x88",  //                Ｆｒｅｎｃｈ
    "",
    "               \x82\x66\x82\x85\x82\x92\x82\x8d\x82\x81\x82\x8e",  //                Ｇｅｒｍａｎ
    "",
    "               \x82\x68\x82\x94\x82\x81\x82\x8c\x82\x89\x82\x81\x82\x8e",  //                Ｉｔａｌｉａｎ
    "",
    "               \x82\x72\x82\x90\x82\x81\x82\x8e\x82\x89\x82\x93\x82\x88",  //                Ｓｐａｎｉｓｈ
    nullptr,
};
// language choice, French
const char* const msg0_fr[] = {
    "          \x82\x62\x82\x67\x82\x6e\x82\x68\x82\x77\x81\x40\x82\x6b\x82\x60\x82\x6d\x82\x66\x82\x74\x82\x64",  //           ＣＨＯＩＸ　ＬＡＮＧＵＥ
    "",
    "               \x82\x64\x82\x8e\x82\x87\x82\x8c\x82\x89\x82\x93\x82\x88",  //                Ｅｎｇｌｉｓｈ
    "",
    "               \x82\x65\x82\x92\x82\x81\x82\x8e~N\x82\x81\x82\x89\x82\x93",  //                Ｆｒａｎ~Nａｉｓ
    "",
    "               \x82\x63\x82\x85\x82\x95\x82\x94\x82\x93\x82\x83\x82\x88",  //                Ｄｅｕｔｓｃｈ
    "",
    "               \x82\x68\x82\x94\x82\x81\x82\x8c\x82\x89\x82\x81\x82\x8e\x82\x8f",  //                Ｉｔａｌｉａｎｏ
    "",
    "               \x82\x64\x82\x93\x82\x90\x82\x81~I\x82\x8f\x82\x8c",  //                Ｅｓｐａ~Iｏｌ
    nullptr,
};
// language choice, German
const char* const msg0_de[] = {
    "       \x82\x72\x82\x6f\x82\x71\x82\x60\x82\x62\x82\x67\x82\x64\x81\x40\x82\x60\x82\x74\x82\x72\x82\x76~E\x82\x67\x82\x6b\x82\x64\x82\x6d",  //        ＳＰＲＡＣＨＥ　ＡＵＳＷ~EＨＬＥＮ
    "",
    "            \x82\x64\x82\x8e\x82\x87\x82\x8c\x82\x89\x82\x93\x82\x83\x82\x88",  //             Ｅｎｇｌｉｓｃｈ
    "",
    "            \x82\x65\x82\x92\x82\x81\x82\x8e\x82\x9a^S\x82\x93\x82\x89\x82\x93\x82\x83\x82\x88",  //             Ｆｒａｎｚ^Sｓｉｓｃｈ
    "",
    "            \x82\x63\x82\x85\x82\x95\x82\x94\x82\x93\x82\x83\x82\x88",  //             Ｄｅｕｔｓｃｈ
    "",
    "            \x82\x68\x82\x94\x82\x81\x82\x8c\x82\x89\x82\x85\x82\x8e\x82\x89\x82\x93\x82\x83\x82\x88",  //             Ｉｔａｌｉｅｎｉｓｃｈ
    "",
    "            \x82\x72\x82\x90\x82\x81\x82\x8e\x82\x89\x82\x93\x82\x83\x82\x88",  //             Ｓｐａｎｉｓｃｈ
    nullptr,
};
// language choice, Italian
const char* const msg0_it[] = {
    "     \x82\x72\x82\x62\x82\x64\x82\x6b\x82\x73\x82\x60\x81\x40\x82\x63\x82\x64\x82\x6b\x82\x6b\x82\x60\x81\x40\x82\x6b\x82\x68\x82\x6d\x82\x66\x82\x74\x82\x60",  //      ＳＣＥＬＴＡ　ＤＥＬＬＡ　ＬＩＮＧＵＡ
    "",
    "               \x82\x64\x82\x8e\x82\x87\x82\x8c\x82\x89\x82\x93\x82\x88",  //                Ｅｎｇｌｉｓｈ
    "",
    "               \x82\x65\x82\x92\x82\x81\x82\x8e~N\x82\x81\x82\x89\x82\x93",  //                Ｆｒａｎ~Nａｉｓ
    "",
    "               \x82\x63\x82\x85\x82\x95\x82\x94\x82\x93\x82\x83\x82\x88",  //                Ｄｅｕｔｓｃｈ
    "",
    "               \x82\x68\x82\x94\x82\x81\x82\x8c\x82\x89\x82\x81\x82\x8e\x82\x8f",  //                Ｉｔａｌｉａｎｏ
    "",
    "               \x82\x64\x82\x93\x82\x90\x82\x81~I\x82\x8f\x82\x8c",  //                Ｅｓｐａ~Iｏｌ
    nullptr,
};
// language choice, Spanish
const char* const msg0_es[] = {
    "     \x82\x72\x82\x64\x82\x6b\x82\x64\x82\x62\x82\x62\x82\x68\x82\x6e\x82\x6d\x82\x60\x82\x71\x81\x40\x82\x68\x82\x63\x82\x68\x82\x6e\x82\x6c\x82\x60",  //      ＳＥＬＥＣＣＩＯＮＡＲ　ＩＤＩＯＭＡ
    "",
    "               \x82\x64\x82\x8e\x82\x87\x82\x8c\x82\x89\x82\x93\x82\x88",  //                Ｅｎｇｌｉｓｈ
    "",
    "               \x82\x65\x82\x92\x82\x81\x82\x8e~N\x82\x81\x82\x89\x82\x93",  //                Ｆｒａｎ~Nａｉｓ
    "",
    "               \x82\x63\x82\x85\x82\x95\x82\x94\x82\x93\x82\x83\x82\x88",  //                Ｄｅｕｔｓｃｈ
    "",
    "               \x82\x68\x82\x94\x82\x81\x82\x8c\x82\x89\x82\x81\x82\x8e\x82\x8f",  //                Ｉｔａｌｉａｎｏ
    "",
    "               \x82\x64\x82\x93\x82\x90\x82\x81~I\x82\x8f\x82\x8c",  //                Ｅｓｐａ~Iｏｌ
    nullptr,
};
// TV frequency choice, English
const char* const msg1_en[] = {
    "             \x82\x73\x82\x75\x81\x40\x82\x72\x82\x64\x82\x73\x82\x73\x82\x68\x82\x6d\x82\x66",  //              ＴＶ　ＳＥＴＴＩＮＧ
    "",
    "                   \x82\x54\x82\x4f\x82\x67\x82\x9a",  //                    ５０Ｈｚ
    "",
    "                   \x82\x55\x82\x4f\x82\x67\x82\x9a",  //                    ６０Ｈｚ
    "",
    "                   \x82\x73\x82\x64\x82\x72\x82\x73",  //                    ＴＥＳＴ
    nullptr,
};
// TV frequency choice, French
const char* const msg1_fr[] = {
    "              \x82\x62\x82\x6e\x82\x6d\x82\x65\x82\x68\x82\x66\x81\x44\x82\x73\x82\x75",  //               ＣＯＮＦＩＧ．ＴＶ
    "",
    "                   \x82\x54\x82\x4f\x82\x67\x82\x9a",  //                    ５０Ｈｚ
    "",
    "                   \x82\x55\x82\x4f\x82\x67\x82\x9a",  //                    ６０Ｈｚ
    "",
    "                   \x82\x73\x82\x64\x82\x72\x82\x73",  //                    ＴＥＳＴ
    nullptr,
};
// TV frequency choice, German
const char* const msg1_de[] = {
    "           \x82\x73\x82\x75\x81\x7c\x82\x72\x82\x83\x82\x88\x82\x81\x82\x95\x82\x90\x82\x8c\x82\x81\x82\x94\x82\x9a",  //            ＴＶ－Ｓｃｈａｕｐｌａｔｚ
    "",
    "                   \x82\x54\x82\x4f\x82\x67\x82\x9a",  //                    ５０Ｈｚ
    "",
    "                   \x82\x55\x82\x4f\x82\x67\x82\x9a",  //                    ６０Ｈｚ
    "",
    "                   \x82\x73\x82\x64\x82\x72\x82\x73",  //                    ＴＥＳＴ
    nullptr,
};
// TV frequency choice, Italian
const char* const msg1_it[] = {
    "         \x82\x68\x82\x6c\x82\x6f\x82\x6e\x82\x72\x82\x73\x82\x60\x82\x79\x82\x68\x82\x6e\x82\x6d\x82\x68\x81\x40\x82\x73\x82\x75",  //          ＩＭＰＯＳＴＡＺＩＯＮＩ　ＴＶ
    "",
    "                   \x82\x54\x82\x4f\x82\x67\x82\x9a",  //                    ５０Ｈｚ
    "",
    "                   \x82\x55\x82\x4f\x82\x67\x82\x9a",  //                    ６０Ｈｚ
    "",
    "                  \x82\x6f\x82\x71\x82\x6e\x82\x75\x82\x60",  //                   ＰＲＯＶＡ
    nullptr,
};
// TV frequency choice, Spanish
const char* const msg1_es[] = {
    "             \x82\x62\x82\x6e\x82\x6d\x82\x65\x82\x68\x82\x66\x82\x74\x82\x71\x81\x44\x82\x73\x82\x75",  //              ＣＯＮＦＩＧＵＲ．ＴＶ
    "",
    "                   \x82\x54\x82\x4f\x82\x67\x82\x9a",  //                    ５０Ｈｚ
    "",
    "                   \x82\x55\x82\x4f\x82\x67\x82\x9a",  //                    ６０Ｈｚ
    "",
    "                 \x82\x6f\x82\x71\x82\x74\x82\x64\x82\x61\x82\x60",  //                  ＰＲＵＥＢＡ
    nullptr,
};
// feature message 2, English
const char* const msg2_en[] = {
    "* NEW OUTER SPACE COMBAT:",
    "Take full advantage of 3D environments with",
    "colossal and brutal battles over cityscapes,",
    "under water and even in outer space!",
    nullptr,
};
// feature message 2, French
const char* const msg2_fr[] = {
    "* DE NOUVEAUX COMBATS INTERSIDERAUX:",
    "utilise au mieux les environnements 3D",
    "lors de batailles acharn$Ges au-dessus des villes,",
    "sous l'eau et m$Lme dans l'espace !",
    nullptr,
};
// feature message 2, German
const char* const msg2_de[] = {
    "* NEUER KAMPF IM WELTRAUM:",
    "St$Trze dich in atemberaubende 3D-Umgebungen,",
    "wo gewaltige Schlachten in St$Pdten,",
    "unter Wasser und sogar im",
    "Weltraum ausgetragen werden!",
    nullptr,
};
// feature message 2, Italian
const char* const msg2_it[] = {
    "* NUOVI COMBATTIMENTI NELLO SPAZIO APERTO:",
    "la migliore tecnologia grafica 3D",
    "per affrontare brutali combattimenti sopra",
    "le citt$A, sott'acqua",
    "e perfino nello spazio aperto!",
    nullptr,
};
// feature message 2, Spanish
const char* const msg2_es[] = {
    "* NUEVO COMBATE EN EL ESPACIO EXTERIOR:",
    "aprovecha al m$Fximo los entornos 3D con",
    "colosales y feroces batallas sobre",
    "paisajes urbanos, bajo el agua,",
    "&Ke incluso en el espacio exterior!",
    nullptr,
};
// feature message 3, English
const char* const msg3_en[] = {
    "* AWESOME CAMPAIGN MODE:",
    "Over 200 missions for hours of replay.",
    nullptr,
};
// feature message 3, French
const char* const msg3_fr[] = {
    "* UN MODE CAMPAGNE IMPRESSIONNANT:",
    "plus de 200 missions garantissent des",
    "heures de jeu.",
    nullptr,
};
// feature message 3, German
const char* const msg3_de[] = {
    "* TOLLER KAMPAGNENMODUS:",
    "&Gber 200 Missionen garantieren",
    "stundenlangen Spielspa&H.",
    nullptr,
};
// feature message 3, Italian
const char* const msg3_it[] = {
    "* SPETTACOLARE MODALIT$U CAMPAGNA:",
    "oltre 200 missioni per ore di divertimento.",
    nullptr,
};
// feature message 3, Spanish
const char* const msg3_es[] = {
    "* IMPRESIONANTE MODO CAMPA&LA:",
    "m$Fs de 200 misiones para volver a",
    "jugar durante horas.",
    nullptr,
};
// feature message 4, English
const char* const msg4_en[] = {
    "* SPLIT SCREEN ACTION for HEAD-TO-HEAD battles!",
    nullptr,
};
// feature message 4, French
const char* const msg4_fr[] = {
    "* DE L\x81\x66" "ACTION SUR ECRAN PARTAGE",  // * DE L’ACTION SUR ECRAN PARTAGE
    "pour des COMBATS EN DUEL !",
    nullptr,
};
// feature message 4, German
const char* const msg4_de[] = {
    "* DRAMATISCHE DUELLE auf GETEILTEM BILDSCHIRM!",
    nullptr,
};
// feature message 4, Italian
const char* const msg4_it[] = {
    "* Battaglie TESTA A TESTA CON SCHERMO DIVISO!",
    nullptr,
};
// feature message 4, Spanish
const char* const msg4_es[] = {
    "* &KACCI&CN EN PANTALLA DIVIDIDA",
    "para batallas CARA A CARA!",
    nullptr,
};
// feature message 5, English
const char* const msg5_en[] = {
    "* CHOOSE YOUR SIDE:",
    "      Play as either a Federation or",
    "      Ostrum Kestrax pilot.",
    nullptr,
};
// feature message 5, French
const char* const msg5_fr[] = {
    "* CHOISIS TON CAMP:",
    "      incarne un pilote de la",
    "      F$Gd$Gration ou de Ostrum.",
    nullptr,
};
// feature message 5, German
const char* const msg5_de[] = {
    "* W&EHLE DEINE SEITE:",
    "      Spiele als Kestrax-Pilot der",
    "      F$Sderation oder der Dom$Pne Ostrum.",
    nullptr,
};
// feature message 5, Italian
const char* const msg5_it[] = {
    "* SCEGLI LA FAZIONE:",
    "      gioca come pilota di Kestrax",
    "      della Federazione o di Ostrum.",
    nullptr,
};
// feature message 5, Spanish
const char* const msg5_es[] = {
    "* ELIGE TU BANDO:",
    "      juega pilotando un Kestrax",
    "      tanto de la Federaci$In como de Ostrum.",
    nullptr,
};

}  // namespace

const char* const* const msg_tbl[kMsgKinds][kMsgLanguages] = {
    {msg0_en, msg0_fr, msg0_de, msg0_it, msg0_es},
    {msg1_en, msg1_fr, msg1_de, msg1_it, msg1_es},
    {msg2_en, msg2_fr, msg2_de, msg2_it, msg2_es},
    {msg3_en, msg3_fr, msg3_de, msg3_it, msg3_es},
    {msg4_en, msg4_fr, msg4_de, msg4_it, msg4_es},
    {msg5_en, msg5_fr, msg5_de, msg5_it, msg5_es},
};
