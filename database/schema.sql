/* Store database schema. Run by isql-fb on a new database, and by the programs' set-up. */
SET SQL DIALECT 3;
