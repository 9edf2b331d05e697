<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Version %1 is already approved.</source>
        <translation>Versjon %1 er allerede godkjent.</translation>
    </message>
    <message>
        <source>Version %1 is already rejected.</source>
        <translation>Versjon %1 er allerede avslått.</translation>
    </message>
    <message>
        <source>Version %1 is newer and already approved.</source>
        <translation>Versjon %1 er nyere og allerede godkjent.</translation>
    </message>
    <message>
        <source>One per company can&apos;t be private.</source>
        <translation>Det som det bare finnes én av per bedrift, kan ikke være privat.</translation>
    </message>
    <message>
        <source>An active %1 already exists.</source>
        <translation>Det finnes allerede en aktiv %1.</translation>
    </message>
    <message>
        <source>This entry changed while you were editing: version %1 is now current.</source>
        <translation>Denne oppføringen ble endret mens du redigerte: versjon %1 er nå gjeldende.</translation>
    </message>
    <message>
        <source>This draft is already accepted.</source>
        <translation>Dette utkastet er allerede godtatt.</translation>
    </message>
    <message>
        <source>This draft is already dismissed.</source>
        <translation>Dette utkastet er allerede avvist.</translation>
    </message>
    <message>
        <source>This draft is already superseded.</source>
        <translation>Dette utkastet er allerede erstattet.</translation>
    </message>
</context>
</TS>
