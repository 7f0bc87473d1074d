#pragma once
// The flag-list table "FlagListDataBase.dat", loaded at boot and held for the
// whole run; nothing searches its records.

class CHoldDataBase;

extern CHoldDataBase* g_flagListDB;

// Drops the previous table's reference and requests a new table.
void loadFlagListDataBase();
// True once the table's records are in.
bool flagListDataBaseLoaded();
// True when the table can never load (the caller goes on without it).
bool flagListDataBaseFailed();
