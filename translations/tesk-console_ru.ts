<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ConsoleArguments</name>
    <message>
        <source>an empty folder name was given</source>
        <translation>указано пустое имя папки</translation>
    </message>
</context>
<context>
    <name>Element</name>
    <message>
        <source>Do you really want to remove this element?</source>
        <translation>Вы действительно хотите удалить этот элемент?</translation>
    </message>
</context>
<context>
    <name>ElementDataJson</name>
    <message>
        <source>%1 has no member &quot;%2&quot;; its members are %3</source>
        <translation>у %1 нет члена «%2»; его члены: %3</translation>
    </message>
    <message>
        <source>unknown data kind &quot;%1&quot;</source>
        <translation>неизвестный вид данных &quot;%1&quot;</translation>
    </message>
    <message>
        <source>property &quot;%1&quot; has a wrong value</source>
        <translation>у свойства &quot;%1&quot; неверное значение</translation>
    </message>
</context>
<context>
    <name>ElementWidget</name>
    <message>
        <source>Read only: only administrators (root and the members of the group &quot;orvel-admin&quot;) may change these settings.</source>
        <translation>Только для чтения: изменять эти настройки могут только администраторы (root и члены группы &quot;orvel-admin&quot;).</translation>
    </message>
</context>
<context>
    <name>LocalAccountElement</name>
    <message>
        <source>Local user: %1</source>
        <translation>Локальный пользователь: %1</translation>
    </message>
    <message>
        <source>Local group: %1</source>
        <translation>Локальная группа: %1</translation>
    </message>
    <message>
        <source>Remove the user &quot;%1&quot; from this computer?
Its settings in every plug-in are removed too.</source>
        <translation>Удалить пользователя &quot;%1&quot; с этого компьютера?
Его настройки во всех модулях тоже будут удалены.</translation>
    </message>
    <message>
        <source>Remove the group &quot;%1&quot; from this computer?
Its settings in every plug-in are removed too.</source>
        <translation>Удалить группу &quot;%1&quot; с этого компьютера?
Её настройки во всех модулях тоже будут удалены.</translation>
    </message>
</context>
<context>
    <name>LocalAccountElementWidget</name>
    <message>
        <source>Login name:</source>
        <translation>Имя входа:</translation>
    </message>
    <message>
        <source>Group name:</source>
        <translation>Имя группы:</translation>
    </message>
    <message>
        <source>User id:</source>
        <translation>Идентификатор пользователя:</translation>
    </message>
    <message>
        <source>Primary group id:</source>
        <translation>Идентификатор основной группы:</translation>
    </message>
    <message>
        <source>Full name:</source>
        <translation>Полное имя:</translation>
    </message>
    <message>
        <source>Home folder:</source>
        <translation>Домашняя папка:</translation>
    </message>
    <message>
        <source>Shell:</source>
        <translation>Оболочка:</translation>
    </message>
    <message>
        <source>Group id:</source>
        <translation>Идентификатор группы:</translation>
    </message>
    <message>
        <source>Members:</source>
        <translation>Члены:</translation>
    </message>
</context>
<context>
    <name>LocalAccountsElement</name>
    <message>
        <source>Users</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>Local users of the computer</source>
        <translation>Локальные пользователи компьютера</translation>
    </message>
    <message>
        <source>Local groups of the computer</source>
        <translation>Локальные группы компьютера</translation>
    </message>
</context>
<context>
    <name>LocalAccountsModule</name>
    <message>
        <source>Local users of the computer</source>
        <translation>Локальные пользователи компьютера</translation>
    </message>
    <message>
        <source>Local groups of the computer</source>
        <translation>Локальные группы компьютера</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
</context>
<context>
    <name>LocalComputerModule</name>
    <message>
        <source>The local computer</source>
        <translation>Локальный компьютер</translation>
    </message>
    <message>
        <source>Local computer</source>
        <translation>Локальный компьютер</translation>
    </message>
    <message>
        <source>Security settings of the local computer</source>
        <translation>Настройки безопасности локального компьютера</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Безопасность</translation>
    </message>
    <message>
        <source>Security policy of the local computer</source>
        <translation>Политика безопасности локального компьютера</translation>
    </message>
    <message>
        <source>Account policy</source>
        <translation>Политика учётных записей</translation>
    </message>
    <message>
        <source>Account policy of the local computer</source>
        <translation>Политика учётных записей локального компьютера</translation>
    </message>
</context>
<context>
    <name>LocalUserSummaryElement</name>
    <message>
        <source>Security summary of the user: %1</source>
        <translation>Сводка безопасности пользователя: %1</translation>
    </message>
    <message>
        <source>Security summary</source>
        <translation>Сводка безопасности</translation>
    </message>
</context>
<context>
    <name>LocalUserSummaryElementWidget</name>
    <message>
        <source>Mandatory access label</source>
        <translation>Мандатная метка</translation>
    </message>
    <message>
        <source>Integrity</source>
        <translation>Целостность</translation>
    </message>
    <message>
        <source>Audit</source>
        <translation>Аудит</translation>
    </message>
    <message>
        <source>Capabilities</source>
        <translation>Привилегии</translation>
    </message>
    <message>
        <source>Local login</source>
        <translation>Локальный вход</translation>
    </message>
    <message>
        <source>Device access</source>
        <translation>Доступ к устройствам</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>Open the settings</source>
        <translation>Открыть настройки</translation>
    </message>
    <message>
        <source>Not available: the plug-in is not loaded, or its read failed (see the task log).</source>
        <translation>Нет данных: модуль не загружен или его чтение не удалось (см. журнал задач).</translation>
    </message>
    <message>
        <source>on</source>
        <translation>включено</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выключено</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Levels: from %1 to %2</source>
        <translation>Уровни: от %1 до %2</translation>
    </message>
    <message>
        <source>Categories of the minimum label: %1</source>
        <translation>Категории минимальной метки: %1</translation>
    </message>
    <message>
        <source>Categories of the maximum label: %1</source>
        <translation>Категории максимальной метки: %1</translation>
    </message>
    <message>
        <source>Mandatory access control: %1</source>
        <translation>Мандатное управление доступом: %1</translation>
    </message>
    <message>
        <source>Integrity level: %1</source>
        <translation>Уровень целостности: %1</translation>
    </message>
    <message>
        <source>Integrity control: %1</source>
        <translation>Контроль целостности: %1</translation>
    </message>
    <message>
        <source>on success: %1; on failure: %2</source>
        <translation>при успехе: %1; при отказе: %2</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
    <message>
        <source>Personal settings: %1</source>
        <translation>Личные настройки: %1</translation>
    </message>
    <message>
        <source>No personal settings</source>
        <translation>Личных настроек нет</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>no settings</source>
        <translation>настроек нет</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Группа %1</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Настройки по умолчанию</translation>
    </message>
    <message>
        <source>No rule fixes which of these settings the system applies: all are shown, none is marked.</source>
        <translation>Правило, по которому система выбирает одну из этих настроек, не задано: показаны все, ни одна не отмечена.</translation>
    </message>
    <message>
        <source>No personal capabilities</source>
        <translation>Личных привилегий нет</translation>
    </message>
    <message>
        <source>Linux capabilities: %1</source>
        <translation>Привилегии Linux: %1</translation>
    </message>
    <message>
        <source>Velcor capabilities: %1</source>
        <translation>Привилегии velcor: %1</translation>
    </message>
    <message>
        <source>allowed to all</source>
        <translation>разрешён всем</translation>
    </message>
    <message>
        <source>allowed to administrators</source>
        <translation>разрешён администраторам</translation>
    </message>
    <message>
        <source>forbidden to all</source>
        <translation>запрещён всем</translation>
    </message>
    <message>
        <source>not set (taken as allowed to all)</source>
        <translation>не задан (считается разрешённым всем)</translation>
    </message>
    <message>
        <source>Local login policy: %1</source>
        <translation>Политика локального входа: %1</translation>
    </message>
    <message>
        <source>Member of %1: %2</source>
        <translation>Член группы %1: %2</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>&lt;b&gt;Local login is allowed&lt;/b&gt;</source>
        <translation>&lt;b&gt;Локальный вход разрешён&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Local login is not allowed&lt;/b&gt;</source>
        <translation>&lt;b&gt;Локальный вход не разрешён&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1: mode %2, %3, rules: %4</source>
        <translation>%1: режим %2, %3, правила: %4</translation>
    </message>
    <message>
        <source>enabled</source>
        <translation>включена</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>выключена</translation>
    </message>
    <message>
        <source>No device access record names the user or one of the user&apos;s groups</source>
        <translation>Ни одна запись доступа к устройствам не называет пользователя или одну из его групп</translation>
    </message>
    <message>
        <source>%1 (primary group)</source>
        <translation>%1 (основная группа)</translation>
    </message>
</context>
<context>
    <name>LocalUserSummaryModule</name>
    <message>
        <source>Security summary of each local user</source>
        <translation>Сводка безопасности каждого локального пользователя</translation>
    </message>
</context>
<context>
    <name>MacCategoriesElement</name>
    <message>
        <source>Categories</source>
        <translation>Категории</translation>
    </message>
</context>
<context>
    <name>MacCategoryElementWidget</name>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>Digit:</source>
        <translation>Разряд:</translation>
    </message>
    <message>
        <source>The category&apos;s bit number, 0 to 63; it cannot be changed once the category exists</source>
        <translation>Номер бита категории, от 0 до 63; после создания категории его нельзя изменить</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Users:</source>
        <translation>Пользователи:</translation>
    </message>
    <message>
        <source>The local users whose label holds it</source>
        <translation>Локальные пользователи, метка которых её содержит</translation>
    </message>
    <message>
        <source>Digit %1 is already used by &quot;%2&quot;.</source>
        <translation>Разряд %1 уже занят категорией &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Digit %1 is outside the range %2 to %3.</source>
        <translation>Разряд %1 вне диапазона от %2 до %3.</translation>
    </message>
</context>
<context>
    <name>MacILevelElementWidget</name>
    <message>
        <source>Read only: the integrity levels are fixed by the system.</source>
        <translation>Только для чтения: уровни целостности задаёт система.</translation>
    </message>
    <message>
        <source>Integrity level</source>
        <translation>Уровень целостности</translation>
    </message>
    <message>
        <source>Integrity level:</source>
        <translation>Уровень целостности:</translation>
    </message>
    <message>
        <source>The integrity level number</source>
        <translation>Номер уровня целостности</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>The name the system gives the level</source>
        <translation>Имя, которое система даёт уровню</translation>
    </message>
</context>
<context>
    <name>MacILevelsElement</name>
    <message>
        <source>Integrity levels</source>
        <translation>Уровни целостности</translation>
    </message>
</context>
<context>
    <name>MacItemElementWidget</name>
    <message>
        <source>Number %1 is already used by &quot;%2&quot;.</source>
        <translation>Номер %1 уже занят элементом &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Enter a name.</source>
        <translation>Введите имя.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is already used.</source>
        <translation>Имя &quot;%1&quot; уже используется.</translation>
    </message>
    <message>
        <source>Number %1 is outside the range %2 to %3.</source>
        <translation>Номер %1 вне диапазона от %2 до %3.</translation>
    </message>
    <message>
        <source>The page takes MacElementData, not %1.</source>
        <translation>Страница принимает MacElementData, а не %1.</translation>
    </message>
    <message>
        <source>These items cannot be changed.</source>
        <translation>Эти элементы изменить нельзя.</translation>
    </message>
    <message>
        <source>The number of an existing item cannot be changed (%1, not %2).</source>
        <translation>Номер существующего элемента изменить нельзя (%1, а не %2).</translation>
    </message>
</context>
<context>
    <name>MacLevelElementWidget</name>
    <message>
        <source>Level</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Уровень:</translation>
    </message>
    <message>
        <source>The level number, 0 to 255; it cannot be changed once the level exists</source>
        <translation>Номер уровня, от 0 до 255; после создания уровня его нельзя изменить</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Users:</source>
        <translation>Пользователи:</translation>
    </message>
    <message>
        <source>The local users whose label holds it</source>
        <translation>Локальные пользователи, метка которых его содержит</translation>
    </message>
    <message>
        <source>Level %1 is already used by &quot;%2&quot;.</source>
        <translation>Уровень %1 уже занят уровнем &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Level %1 is outside the range %2 to %3.</source>
        <translation>Уровень %1 вне диапазона от %2 до %3.</translation>
    </message>
</context>
<context>
    <name>MacLevelsElement</name>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Restart as administrator</source>
        <translation>Перезапустить с правами администратора</translation>
    </message>
    <message>
        <source>Starts the console again with the administrator&apos;s rights, after the system asks for the password</source>
        <translation>Запускает консоль заново с правами администратора, после того как система запросит пароль</translation>
    </message>
    <message>
        <source>The console could not be started with the administrator&apos;s rights (%1).</source>
        <translation>Не удалось запустить консоль с правами администратора (%1).</translation>
    </message>
    <message>
        <source>no launcher found</source>
        <translation>программа запуска не найдена</translation>
    </message>
    <message>
        <source>&amp;Handbook</source>
        <translation>&amp;Руководство</translation>
    </message>
    <message>
        <source>Handbook</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>The handbook cannot be read from %1: %2</source>
        <translation>Не удаётся прочитать руководство из %1: %2</translation>
    </message>
    <message>
        <source>Security administration console – %1</source>
        <translation>Консоль администрирования безопасности – %1</translation>
    </message>
    <message>
        <source>System: this computer</source>
        <translation>Система: этот компьютер</translation>
    </message>
    <message>
        <source>System: copy at %1</source>
        <translation>Система: копия в %1</translation>
    </message>
    <message>
        <source>The settings of the running system are shown and changed</source>
        <translation>Показываются и изменяются настройки работающей системы</translation>
    </message>
    <message>
        <source>Only the files under %1 are read and changed</source>
        <translation>Читаются и изменяются только файлы в %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>Done with a warning</source>
        <translation>Выполнено с предупреждением</translation>
    </message>
    <message>
        <source>No status</source>
        <translation>Без состояния</translation>
    </message>
    <message>
        <source>Security administration console</source>
        <translation>Консоль администрирования безопасности</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Задача</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Задачи</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Load plug-in %1</source>
        <translation>Загрузка модуля %1</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Отклонён</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>Re&amp;set</source>
        <translation>&amp;Сбросить</translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Commit</source>
        <translation>&amp;Зафиксировать</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Действие</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>New item in: %1</source>
        <translation>Новый элемент в: %1</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Running: %1</source>
        <translation>Выполняется: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>Task failed</source>
        <translation>Ошибка задачи</translation>
    </message>
    <message>
        <source>%1 failed.</source>
        <translation>%1: ошибка.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Shows only the nodes whose name holds this text, with their parents</source>
        <translation>Показывает только узлы, имя которых содержит этот текст, вместе с их родителями</translation>
    </message>
    <message>
        <source>Changes not applied</source>
        <translation>Изменения не применены</translation>
    </message>
    <message>
        <source>The changes on &quot;%1&quot; were not applied.</source>
        <translation>Изменения на странице &quot;%1&quot; не применены.</translation>
    </message>
    <message>
        <source>Apply them, discard them, or stay on the page?</source>
        <translation>Применить их, отменить их или остаться на странице?</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;About the console</source>
        <translation>&amp;О консоли</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>О &amp;Qt</translation>
    </message>
    <message>
        <source>&lt;li&gt;%1 (%2)&lt;/li&gt;</source>
        <translation>&lt;li&gt;%1 (%2)&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No plug-in is loaded.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ни один модуль не загружен.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Loaded plug-ins:&lt;/p&gt;&lt;ul&gt;%1&lt;/ul&gt;</source>
        <translation>&lt;p&gt;Загруженные модули:&lt;/p&gt;&lt;ul&gt;%1&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>About the console</source>
        <translation>О консоли</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Security administration console&lt;/h3&gt;&lt;p&gt;Version %1&lt;/p&gt;%2</source>
        <translation>&lt;h3&gt;Консоль администрирования безопасности&lt;/h3&gt;&lt;p&gt;Версия %1&lt;/p&gt;%2</translation>
    </message>
    <message>
        <source>User actions</source>
        <translation>Действия пользователей</translation>
    </message>
    <message>
        <source>Not applied: %1</source>
        <translation>Не применено: %1</translation>
    </message>
</context>
<context>
    <name>NodePath</name>
    <message>
        <source>empty path</source>
        <translation>пустой путь</translation>
    </message>
    <message>
        <source>no top node &quot;%1&quot;</source>
        <translation>нет верхнего узла &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read, so &quot;%2&quot; was not found in it</source>
        <translation>не удалось прочитать &quot;%1&quot;, поэтому &quot;%2&quot; в нём не найден</translation>
    </message>
    <message>
        <source>no node &quot;%1&quot; under &quot;%2&quot;</source>
        <translation>нет узла &quot;%1&quot; в &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>PluginLoader</name>
    <message>
        <source>The plug-in folder &quot;%1&quot; does not exist.</source>
        <translation>Папка модулей &quot;%1&quot; не существует.</translation>
    </message>
    <message>
        <source>No plug-in was loaded from &quot;%1&quot;.</source>
        <translation>Из &quot;%1&quot; не загружен ни один модуль.</translation>
    </message>
    <message>
        <source>not a library</source>
        <translation>не библиотека</translation>
    </message>
    <message>
        <source>no plug-in metadata</source>
        <translation>нет метаданных модуля</translation>
    </message>
    <message>
        <source>load error: %1</source>
        <translation>ошибка загрузки: %1</translation>
    </message>
    <message>
        <source>wrong interface id &quot;%1&quot; (expected &quot;%2&quot;)</source>
        <translation>неверный идентификатор интерфейса &quot;%1&quot; (ожидался &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>root object %1 is not a Plugin</source>
        <translation>корневой объект %1 не является Plugin</translation>
    </message>
    <message>
        <source>the same plug-in as &quot;%1&quot;</source>
        <translation>тот же модуль, что и &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&quot;%1&quot; is locked by process %2 (another tool is changing the account files); nothing was changed, try again later</source>
        <translation>&quot;%1&quot; заблокирован процессом %2 (другая программа изменяет файлы учётных записей); ничего не изменено, повторите попытку позже</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удаётся прочитать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Read local user %1</source>
        <translation>Чтение локального пользователя %1</translation>
    </message>
    <message>
        <source>Read local group %1</source>
        <translation>Чтение локальной группы %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in &quot;%2&quot;</source>
        <translation>&quot;%1&quot; нет в &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Read local users</source>
        <translation>Чтение локальных пользователей</translation>
    </message>
    <message>
        <source>Read local groups</source>
        <translation>Чтение локальных групп</translation>
    </message>
    <message>
        <source>Skipped %1 malformed line(s) of &quot;%2&quot;</source>
        <translation>Пропущено неверных строк в &quot;%2&quot;: %1</translation>
    </message>
    <message>
        <source>Remove local user %1</source>
        <translation>Удаление локального пользователя %1</translation>
    </message>
    <message>
        <source>Remove local group %1</source>
        <translation>Удаление локальной группы %1</translation>
    </message>
    <message>
        <source>Failed to add audit record</source>
        <translation>Не удалось добавить запись аудита</translation>
    </message>
    <message>
        <source>Already changed: %1</source>
        <translation>Уже изменены: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid user name</source>
        <translation>&quot;%1&quot; не является допустимым именем пользователя</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; has the user id 0 and cannot be removed</source>
        <translation>У пользователя &quot;%1&quot; идентификатор 0, его нельзя удалить</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; runs this console and cannot be removed</source>
        <translation>Пользователь &quot;%1&quot; запустил эту консоль, его нельзя удалить</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid group name</source>
        <translation>&quot;%1&quot; не является допустимым именем группы</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot; is the primary group of the user &quot;%2&quot; and cannot be removed</source>
        <translation>Группа &quot;%1&quot; является основной группой пользователя &quot;%2&quot;, её нельзя удалить</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удаётся записать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot lock &quot;%1&quot;: %2</source>
        <translation>Не удаётся заблокировать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot read the device access control records: %1</source>
        <translation>Не удаётся прочитать записи разграничения доступа к устройствам: %1</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; is named by the device access control records &quot;%2&quot;; change or remove them first</source>
        <translation>Пользователь «%1» указан в записях разграничения доступа к устройствам «%2»; сначала измените или удалите их</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot; is named by the device access control records &quot;%2&quot;; change or remove them first</source>
        <translation>Группа «%1» указана в записях разграничения доступа к устройствам «%2»; сначала измените или удалите их</translation>
    </message>
</context>
<context>
    <name>RecordWidget</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>RegExpHandler</name>
    <message>
        <source>Reading &quot;%1&quot; was stopped</source>
        <translation>Чтение &quot;%1&quot; прервано</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удаётся прочитать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot lock &quot;%1&quot;: %2</source>
        <translation>Не удаётся заблокировать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Rewriting &quot;%1&quot; was stopped</source>
        <translation>Перезапись &quot;%1&quot; прервана</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удаётся записать &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>&quot;value&quot; must be a number</source>
        <translation>&quot;value&quot; должно быть числом</translation>
    </message>
</context>
<context>
    <name>ScriptSession</name>
    <message>
        <source>&quot;lists&quot; must be a list of paths</source>
        <translation>«lists» должно быть списком путей</translation>
    </message>
    <message>
        <source>&quot;path&quot; must be a path</source>
        <translation>«path» должно быть путём</translation>
    </message>
    <message>
        <source>&quot;settings&quot; must be an object of settings keyed by path</source>
        <translation>«settings» должно быть объектом настроек с путями в качестве ключей</translation>
    </message>
    <message>
        <source>failed: %1: %2</source>
        <translation>ошибка: %1: %2</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>ошибка: %1</translation>
    </message>
    <message>
        <source>the list &quot;%1&quot; is not under the document&apos;s path &quot;%2&quot;</source>
        <translation>список «%1» не находится под путём документа «%2»</translation>
    </message>
    <message>
        <source>the page refused the data</source>
        <translation>страница не приняла данные</translation>
    </message>
    <message numerus="yes">
        <source>the plan removes every item of &quot;%1&quot; (%n items)</source>
        <translation>
            <numerusform>план удаляет все элементы «%1» (%n элемент)</numerusform>
            <numerusform>план удаляет все элементы «%1» (%n элемента)</numerusform>
            <numerusform>план удаляет все элементы «%1» (%n элементов)</numerusform>
        </translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; must be an object</source>
        <translation>настройка «%1» должна быть объектом</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>предупреждение: %1</translation>
    </message>
    <message>
        <source>unknown user &quot;%1&quot;: no such account in %2</source>
        <translation>неизвестный пользователь &quot;%1&quot;: такой учётной записи нет в %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no page for new items</source>
        <translation>у &quot;%1&quot; нет страницы для новых элементов</translation>
    </message>
    <message>
        <source>&quot;%1&quot; offers no reading</source>
        <translation>&quot;%1&quot; не поддерживает чтение</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; commands:
%2</source>
        <translation>неизвестная команда &quot;%1&quot;; команды:
%2</translation>
    </message>
    <message>
        <source>usage: tesk-console [OPTIONS] %1 %2</source>
        <translation>использование: tesk-console [ПАРАМЕТРЫ] %1 %2</translation>
    </message>
    <message>
        <source>unknown path &quot;%1&quot;: %2</source>
        <translation>неизвестный путь &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>invalid JSON at offset %1: %2</source>
        <translation>неверный JSON в позиции %1: %2</translation>
    </message>
    <message>
        <source>invalid JSON: the element data must be an object</source>
        <translation>неверный JSON: данные элемента должны быть объектом</translation>
    </message>
    <message>
        <source>invalid element data: %1</source>
        <translation>неверные данные элемента: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be changed by this user (%2 refused)</source>
        <translation>этот пользователь не может изменять &quot;%1&quot; (%2 отклонено)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not offer %2 (%3); it offers %4</source>
        <translation>&quot;%1&quot; не поддерживает %2 (%3); поддерживает %4</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no page to edit it in</source>
        <translation>у &quot;%1&quot; нет страницы для его изменения</translation>
    </message>
    <message>
        <source>the page is locked: it cannot be changed now</source>
        <translation>страница заблокирована: сейчас её нельзя изменить</translation>
    </message>
    <message>
        <source>the page sent no change</source>
        <translation>страница не отправила изменений</translation>
    </message>
    <message>
        <source>the page of &quot;%1&quot; refused the change: %2</source>
        <translation>страница &quot;%1&quot; отклонила изменение: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be changed: %2</source>
        <translation>&quot;%1&quot; нельзя изменить: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no JSON object: %2</source>
        <translation>&quot;%1&quot; не является объектом JSON: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no settings document of version 1 (made by export)</source>
        <translation>&quot;%1&quot; не является документом настроек версии 1 (созданным командой export)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not there and &quot;%2&quot; takes no new items</source>
        <translation>&quot;%1&quot; отсутствует, а &quot;%2&quot; не принимает новых элементов</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not there: %2</source>
        <translation>&quot;%1&quot; отсутствует: %2</translation>
    </message>
    <message>
        <source>not there: %1</source>
        <translation>отсутствует: %1</translation>
    </message>
    <message>
        <source>not there, and &quot;%1&quot; takes no new items</source>
        <translation>отсутствует, а &quot;%1&quot; не принимает новых элементов</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;: %2</source>
        <translation>не удаётся прочитать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>invalid element data for &quot;%1&quot;: %2</source>
        <translation>недопустимые данные элемента для &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>его не удалось прочитать</translation>
    </message>
    <message>
        <source>no page to edit it in</source>
        <translation>нет страницы для его изменения</translation>
    </message>
    <message>
        <source>not editable by this user</source>
        <translation>этот пользователь не может его изменить</translation>
    </message>
    <message>
        <source>not removable by this user</source>
        <translation>этот пользователь не может его удалить</translation>
    </message>
    <message>
        <source>nothing to export: no element there offers a change to this user</source>
        <translation>нечего экспортировать: ни один элемент там не допускает изменений этим пользователем</translation>
    </message>
    <message>
        <source>usage: tesk-console [OPTIONS] apply FILE [--check] [--missing fail|skip]</source>
        <translation>использование: tesk-console [ПАРАМЕТРЫ] apply ФАЙЛ [--check] [--missing fail|skip]</translation>
    </message>
    <message>
        <source>skipped: %1</source>
        <translation>пропущено: %1</translation>
    </message>
    <message>
        <source>the page is locked: %1</source>
        <translation>страница заблокирована: %1</translation>
    </message>
</context>
<context>
    <name>TreeFilterModel</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TreeNodeModel</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
</context>
<context>
    <name>UserActionLogModel</name>
    <message>
        <source>Audit settings</source>
        <translation>Настройки аудита</translation>
    </message>
    <message>
        <source>Capabilities</source>
        <translation>Привилегии</translation>
    </message>
    <message>
        <source>Device access records</source>
        <translation>Записи доступа к устройствам</translation>
    </message>
    <message>
        <source>Device access rules</source>
        <translation>Правила доступа к устройствам</translation>
    </message>
    <message>
        <source>Local group</source>
        <translation>Локальная группа</translation>
    </message>
    <message>
        <source>Local user</source>
        <translation>Локальный пользователь</translation>
    </message>
    <message>
        <source>New setting</source>
        <translation>Новое значение</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успех</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>User MAC label</source>
        <translation>Мандатная метка пользователя</translation>
    </message>
    <message>
        <source>User integrity level</source>
        <translation>Уровень целостности пользователя</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Stored in the log as: %1</source>
        <translation>В журнале записано: %1</translation>
    </message>
</context>
<context>
    <name>UserActionLogText</name>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>event bit %1</source>
        <translation>событие (бит %1)</translation>
    </message>
    <message>
        <source>no categories</source>
        <translation>без категорий</translation>
    </message>
    <message>
        <source>categories %1</source>
        <translation>категории %1</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Выключено</translation>
    </message>
    <message>
        <source>no expressions</source>
        <translation>без выражений</translation>
    </message>
    <message>
        <source>expressions: %1</source>
        <translation>выражения: %1</translation>
    </message>
    <message>
        <source>Personal label removed</source>
        <translation>Личная метка удалена</translation>
    </message>
    <message>
        <source>Minimum: level %1, %2; maximum: level %3, %4</source>
        <translation>Минимальная метка: уровень %1, %2; максимальная: уровень %3, %4</translation>
    </message>
    <message>
        <source>Personal integrity level removed</source>
        <translation>Личный уровень целостности удалён</translation>
    </message>
    <message>
        <source>Maximum integrity level %1</source>
        <translation>Максимальный уровень целостности %1</translation>
    </message>
    <message>
        <source>User&apos;s personal settings</source>
        <translation>Личные настройки пользователя</translation>
    </message>
    <message>
        <source>Group&apos;s personal settings</source>
        <translation>Личные настройки группы</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Настройки по умолчанию</translation>
    </message>
    <message>
        <source>Default settings removed</source>
        <translation>Настройки по умолчанию удалены</translation>
    </message>
    <message>
        <source>%1 removed; the default settings apply</source>
        <translation>%1 удалены; действуют настройки по умолчанию</translation>
    </message>
    <message>
        <source>%1 — success: %2; failure: %3</source>
        <translation>%1 — успех: %2; отказ: %3</translation>
    </message>
    <message>
        <source>bit %1</source>
        <translation>бит %1</translation>
    </message>
    <message>
        <source>Personal capabilities removed</source>
        <translation>Персональные привилегии удалены</translation>
    </message>
    <message>
        <source>Linux: %1; velcor: %2</source>
        <translation>Привилегии Linux: %1; привилегии velcor: %2</translation>
    </message>
    <message>
        <source>Removed, or disabled with no expressions</source>
        <translation>Удалено или выключено без выражений</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Удалено</translation>
    </message>
    <message>
        <source>no user</source>
        <translation>без пользователя</translation>
    </message>
    <message>
        <source>user %1</source>
        <translation>пользователь %1</translation>
    </message>
    <message>
        <source>no group</source>
        <translation>без группы</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>группа %1</translation>
    </message>
    <message>
        <source>access mode %1</source>
        <translation>права доступа %1</translation>
    </message>
    <message>
        <source>level %1, %2</source>
        <translation>уровень %1, %2</translation>
    </message>
    <message>
        <source>audit of success: %1</source>
        <translation>аудит успеха: %1</translation>
    </message>
    <message>
        <source>audit of failure: %1</source>
        <translation>аудит отказа: %1</translation>
    </message>
    <message>
        <source>no rules</source>
        <translation>без правил</translation>
    </message>
    <message>
        <source>rules: %1</source>
        <translation>правила: %1</translation>
    </message>
</context>
<context>
    <name>UserActionLogWidget</name>
    <message>
        <source>All types</source>
        <translation>Все типы</translation>
    </message>
    <message>
        <source>Filter by user, setting, type or time</source>
        <translation>Фильтр по пользователю, значению, типу или времени</translation>
    </message>
</context>
<context>
    <name>UserMacElementWidget</name>
    <message>
        <source>User MAC label</source>
        <translation>Мандатная метка пользователя</translation>
    </message>
    <message>
        <source>Minimum label</source>
        <translation>Минимальная метка</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Уровень:</translation>
    </message>
    <message>
        <source>The lowest level the user works at</source>
        <translation>Самый низкий уровень, на котором работает пользователь</translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Категории:</translation>
    </message>
    <message>
        <source>The categories of the minimum label; each must also be in the maximum label</source>
        <translation>Категории минимальной метки; каждая должна быть и в максимальной метке</translation>
    </message>
    <message>
        <source>Maximum label</source>
        <translation>Максимальная метка</translation>
    </message>
    <message>
        <source>The highest level the user may work at</source>
        <translation>Самый высокий уровень, на котором может работать пользователь</translation>
    </message>
    <message>
        <source>The categories the user may work with</source>
        <translation>Категории, с которыми может работать пользователь</translation>
    </message>
    <message>
        <source>Integrity</source>
        <translation>Целостность</translation>
    </message>
    <message>
        <source>Maximum integrity level:</source>
        <translation>Максимальный уровень целостности:</translation>
    </message>
    <message>
        <source>The highest integrity level the user&apos;s processes may have</source>
        <translation>Самый высокий уровень целостности, который могут иметь процессы пользователя</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>Digit</source>
        <translation>Разряд</translation>
    </message>
    <message>
        <source>No other administrator holds the highest integrity level (%1).
After this change nobody could raise an integrity level to it from here.
Lower the integrity level of %2 anyway?</source>
        <translation>Ни у одного другого администратора нет наивысшего уровня целостности (%1).
После этого изменения никто не сможет отсюда поднять уровень целостности до него.
Всё равно понизить уровень целостности %2?</translation>
    </message>
    <message>
        <source>The integrity levels of the other users could not be read.</source>
        <translation>Не удалось прочитать уровни целостности других пользователей.</translation>
    </message>
    <message>
        <source>Integrity level</source>
        <translation>Уровень целостности</translation>
    </message>
    <message>
        <source>The minimum level must not be higher than the maximum level.</source>
        <translation>Минимальный уровень не должен быть выше максимального.</translation>
    </message>
    <message>
        <source>Every category of the minimum label must also be in the maximum label.</source>
        <translation>Каждая категория минимальной метки должна быть и в максимальной метке.</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <comment>level number and name</comment>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>%1 (not defined)</source>
        <translation>%1 (не определён)</translation>
    </message>
    <message>
        <source>The data is for the user &quot;%1&quot;, but this is the label of &quot;%2&quot;.</source>
        <translation>Данные относятся к пользователю &quot;%1&quot;, а это метка пользователя &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a whole number.</source>
        <translation>&quot;%1&quot; должно быть целым числом.</translation>
    </message>
    <message>
        <source>Level %1 is outside the range 0 to 255.</source>
        <translation>Уровень %1 вне диапазона от 0 до 255.</translation>
    </message>
    <message>
        <source>Level %1 is not defined.</source>
        <translation>Уровень %1 не определён.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a category set (&quot;0x...&quot;).</source>
        <translation>&quot;%1&quot; должно быть набором категорий (&quot;0x...&quot;).</translation>
    </message>
    <message>
        <source>Categories 0x%1 are not defined.</source>
        <translation>Категории 0x%1 не определены.</translation>
    </message>
    <message>
        <source>&quot;maxILevel&quot; must be a whole number.</source>
        <translation>&quot;maxILevel&quot; должно быть целым числом.</translation>
    </message>
    <message>
        <source>Integrity level %1 cannot be set: the integrity levels are not known.</source>
        <translation>Уровень целостности %1 установить нельзя: уровни целостности неизвестны.</translation>
    </message>
    <message>
        <source>Integrity level %1 is outside the range 0 to %2.</source>
        <translation>Уровень целостности %1 вне диапазона от 0 до %2.</translation>
    </message>
    <message>
        <source>The label cannot be changed while mandatory access control is off.</source>
        <translation>Метку нельзя изменить, пока мандатное управление доступом выключено.</translation>
    </message>
    <message>
        <source>The integrity level cannot be changed while integrity control is off.</source>
        <translation>Уровень целостности нельзя изменить, пока контроль целостности выключен.</translation>
    </message>
</context>
<context>
    <name>ViewEditElementWidget</name>
    <message>
        <source>The page &quot;%1&quot; takes no data from scripts.</source>
        <translation>Страница &quot;%1&quot; не принимает данные из сценариев.</translation>
    </message>
    <message>
        <source>The previous change of this page is still running.</source>
        <translation>Предыдущее изменение на этой странице ещё выполняется.</translation>
    </message>
</context>
</TS>
