<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>  </source>
        <translation>  </translation>
    </message>
    <message>
        <source> · may be missing data</source>
        <translation> · kan mangle data</translation>
    </message>
    <message>
        <source> · up until today</source>
        <translation> · fram til i dag</translation>
    </message>
    <message>
        <source>%1, may be incomplete</source>
        <translation>%1, kan være ufullstendig</translation>
    </message>
    <message>
        <source>%1, up until today</source>
        <translation>%1, fram til i dag</translation>
    </message>
    <message>
        <source>%1: complete up to %2.</source>
        <translation>%1: komplett til %2.</translation>
    </message>
    <message>
        <source>%1: has a sync problem; numbers may be off.</source>
        <translation>%1: har et synkroniseringsproblem; tallene kan være feil.</translation>
    </message>
    <message>
        <source>%1: not fully synced yet.</source>
        <translation>%1: ikke ferdig synkronisert ennå.</translation>
    </message>
    <message>
        <source>%1: sent by an integration, so Wenlo can't tell whether it's complete.</source>
        <translation>%1: sendt av en integrasjon, så Wenlo kan ikke vite om den er komplett.</translation>
    </message>
    <message>
        <source>At the end of the period</source>
        <translation>Ved slutten av perioden</translation>
    </message>
    <message>
        <source>By %1</source>
        <translation>Etter %1</translation>
    </message>
    <message>
        <source>End of %1</source>
        <translation>Slutten av %1</translation>
    </message>
    <message>
        <source>In all, %1</source>
        <translation>Til sammen, %1</translation>
    </message>
    <message>
        <source>In your systems</source>
        <translation>I systemene deres</translation>
    </message>
    <message>
        <source>Last 12 months</source>
        <translation>Siste 12 måneder</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>I fjor</translation>
    </message>
    <message>
        <source>Lighter bars are up until today.</source>
        <translation>Lysere søyler er fram til i dag.</translation>
    </message>
    <message>
        <source>Lighter bars may be missing data.</source>
        <translation>Lysere søyler kan mangle data.</translation>
    </message>
    <message>
        <source>Lighter points are up until today.</source>
        <translation>Lysere punkter er fram til i dag.</translation>
    </message>
    <message>
        <source>Lighter points may be missing data.</source>
        <translation>Lysere punkter kan mangle data.</translation>
    </message>
    <message>
        <source>May be missing data</source>
        <translation>Kan mangle data</translation>
    </message>
    <message>
        <source>No data for this period yet.</source>
        <translation>Ingen data for denne perioden ennå.</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periode</translation>
    </message>
    <message>
        <source>The %1 largest for the period: too many to follow month by month.</source>
        <translation>De %1 største for perioden: for mange til å følge måned for måned.</translation>
    </message>
    <message>
        <source>The %1 to the end of %2</source>
        <translation>%1 fram til slutten av %2</translation>
    </message>
    <message>
        <source>The rest</source>
        <translation>Resten</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>I år</translation>
    </message>
    <message>
        <source>Unlink</source>
        <translation>Fjern koblingen</translation>
    </message>
    <message>
        <source>Up until today</source>
        <translation>Fram til i dag</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Verdier</translation>
    </message>
    <message>
        <source>This is what it calculates for %1. Compare it with a figure you know, such as your shop's own sales report, before you accept.</source>
        <translation>Dette er det den regner ut for %1. Sammenlign med et tall du kjenner, for eksempel butikkens egen salgsrapport, før du godtar.</translation>
    </message>
</context>
</TS>
