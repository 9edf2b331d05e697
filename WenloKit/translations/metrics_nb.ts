<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>month</source>
        <translation>måned</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 måneder</translation>
    </message>
    <message>
        <source>day</source>
        <translation>dag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 dager</translation>
    </message>
    <message>
        <source> over the last month</source>
        <translation> den siste måneden</translation>
    </message>
    <message>
        <source> over the last %1 months</source>
        <translation> de siste %1 månedene</translation>
    </message>
    <message>
        <source> over the last day</source>
        <translation> det siste døgnet</translation>
    </message>
    <message>
        <source> over the last %1 days</source>
        <translation> de siste %1 dagene</translation>
    </message>
    <message>
        <source> You can see it per %1.</source>
        <translation> Du kan se det fordelt på %1.</translation>
    </message>
    <message>
        <source>and</source>
        <translation>og</translation>
    </message>
    <message>
        <source> and </source>
        <translation> og </translation>
    </message>
    <message>
        <source>or</source>
        <translation>eller</translation>
    </message>
    <message>
        <source>%1 divided by %2</source>
        <translation>%1 delt på %2</translation>
    </message>
    <message>
        <source>%1 plus %2</source>
        <translation>%1 pluss %2</translation>
    </message>
    <message>
        <source>%1 minus %2</source>
        <translation>%1 minus %2</translation>
    </message>
    <message>
        <source>%1 where %2</source>
        <translation>%1 der %2</translation>
    </message>
    <message>
        <source>value</source>
        <translation>verdi</translation>
    </message>
    <message>
        <source> times %1</source>
        <translation> ganger %1</translation>
    </message>
    <message>
        <source>the number of %1</source>
        <translation>antall %1</translation>
    </message>
    <message>
        <source>the number of different %1s</source>
        <translation>antall ulike verdier for %1</translation>
    </message>
    <message>
        <source>the number of different %1s with at least %2 %3</source>
        <translation>antall ulike verdier for %1 med minst %2 %3</translation>
    </message>
    <message>
        <source>the average %1%2 per %3</source>
        <translation>gjennomsnittlig %1%2 per %3</translation>
    </message>
    <message>
        <source>the smallest %1%2 of %3</source>
        <translation>laveste %1%2 blant %3</translation>
    </message>
    <message>
        <source>the largest %1%2 of %3</source>
        <translation>høyeste %1%2 blant %3</translation>
    </message>
    <message>
        <source>the %1%2 of %3</source>
        <translation>%1%2 for %3</translation>
    </message>
    <message>
        <source>the total %1%2 of %3</source>
        <translation>samlet %1%2 for %3</translation>
    </message>
    <message>
        <source>records</source>
        <translation>oppføringer</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1-oppføringer</translation>
    </message>
    <message>
        <source>record</source>
        <translation>oppføring</translation>
    </message>
    <message>
        <source>%1 isn&apos;t %2</source>
        <translation>%1 ikke er %2</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 er %2</translation>
    </message>
    <message>
        <source>%1 is more than %2</source>
        <translation>%1 er mer enn %2</translation>
    </message>
    <message>
        <source>%1 is at least %2</source>
        <translation>%1 er minst %2</translation>
    </message>
    <message>
        <source>%1 is less than %2</source>
        <translation>%1 er mindre enn %2</translation>
    </message>
    <message>
        <source>%1 is at most %2</source>
        <translation>%1 er høyst %2</translation>
    </message>
    <message>
        <source>%1 is filled in</source>
        <translation>%1 er fylt ut</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 er tom</translation>
    </message>
</context>
</TS>
